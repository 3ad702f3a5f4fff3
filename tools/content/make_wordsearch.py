#!/usr/bin/env python3
"""The word-search game's content: its scene, art, voices and game picture.

Usage: python3 tools/content/make_wordsearch.py [--list]

Writes, below assets/: the game's art in books/zendra/wordsearch/ (the
background, the square of the grid and the speech button's icons) and its
picture in the game-choice popup (resource/mainmenu/popupbuttons/
zendra_words2_1.png); and, in the tools, the scene of the bundled book
(tools/content/book/wordsearch.xml, merged by merge_book.py) and the table
of its spoken instruction in every language (tools/content/voices/
wordsearch.json, spoken by make_voices.py). The words come from the
syllabic dictionary's own table (make_words.py); each language fills the
grid with its own alphabet, so no word's letters stand out.
"""

import os
import sys
from xml.sax.saxutils import escape

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artlib as a  # noqa: E402
from make_maths import speech_icon  # noqa: E402
from make_words import LANGUAGES, WORDS  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSETS = os.path.join(ROOT, "assets")
ART = os.path.join(ROOT, "tools", "art")
BOOK_FRAGMENT = os.path.join(ROOT, "tools", "content", "book", "wordsearch.xml")
VOICES = os.path.join(ROOT, "tools", "content", "voices", "wordsearch.json")
FOLDER = "books/zendra/wordsearch"
POPUP = "resource/mainmenu/popupbuttons"
SCENE = "zendra_words2_1"
FONT = "Andika-Bold"
ITERATIONS = 3
COLOURS = "#ed1b2f,#f7941d,#11a0db,#4f9e3a,#8e6bbf,#2f6fb3"
SQUARE = 104          # the square's picture
STEP = 110            # between the centres of neighbouring squares
BOARD = (840, 490)    # the grid's centre in the game area
LIST_POSITIONS = [(290, 300), (290, 420), (290, 540), (290, 660)]
# rows, columns, longest word, diagonals, reversing: the rounds in turn.
PUZZLES = [(5, 5, 4, False, False), (6, 6, 5, False, True), (6, 6, 5, True, True)]
CYRILLIC = "АБВГДЕЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ"

INSTRUCTION = {
    "en": "Find the words in the letters.", "es": "Busca las palabras en las letras.",
    "la": "Busca las palabras en las letras.", "de": "Finde die Wörter in den Buchstaben.",
    "fr": "Trouve les mots dans les lettres.", "it": "Trova le parole tra le lettere.",
    "pt": "Procura as palavras nas letras.", "ru": "Найди слова среди букв.",
    "ca": "Troba les paraules entre les lletres.",
}


def words_of(lang, most):
    return ["".join(WORDS[n][lang]) for n in WORDS if len("".join(WORDS[n][lang])) <= most]


def alphabet(lang):
    """The capitals that fill the grid: the language's alphabet and every
    letter its words use, so that a word's accents are found elsewhere too."""
    base = list(CYRILLIC) if lang == "ru" else [chr(c) for c in range(ord("A"), ord("Z") + 1)]
    for word in words_of(lang, 100):
        for letter in word.upper():
            if letter.isalpha() and letter not in base:
                base.append(letter)
    return base


def check_content():
    """Every round can be dealt in every language: enough short words."""
    for lang in LANGUAGES:
        for rows, columns, most, _, _ in PUZZLES:
            if len(words_of(lang, most)) < len(LIST_POSITIONS):
                raise SystemExit(f"make_wordsearch: {lang} has too few words of at most {most} letters")
            if most > max(rows, columns) or most * len(LIST_POSITIONS) > rows * columns:
                raise SystemExit("make_wordsearch: a round's words cannot fit its grid")


# ---------------------------------------------------------------- art


def background(w=1332, h=960):
    sky = a.rect(0, 0, w, h, fill="#e8f6fd", stroke=None)
    blocks = ""
    for i, (x, y, letter, colour) in enumerate([(70, 860, "A", "red"), (170, 880, "b", "orange"), (1272, 480, "C", "leaf"),
                                               (1260, 860, "d", "purple"), (1150, 900, "E", "blue")]):
        blocks += a.group(a.rect(-38, -38, 76, 76, 14, fill=colour) + a.text(0, 18, letter, 52, fill="white"),
                          f"translate({x},{y}) rotate({(-12, 8, 14, -6, 5)[i]})")
    panel = a.rect(130, 200, 320, 560, 40, fill="white", stroke="skydeep", width=8, opacity=0.9)
    board = a.rect(BOARD[0] - 355, BOARD[1] - 355, 710, 710, 40, fill="cream", stroke="skydeep", width=8)
    return a.document(w, h, sky + blocks + panel + board)


def square(size=SQUARE):
    m = a.OUTLINE / 2
    return a.document(size, size, a.rect(m, m, size - 2 * m, size - 2 * m, 18, fill="white", stroke="grey", width=4))


def thumbnail():
    """The game's picture: a grid of letters with a word marked in it."""
    s = 210
    base = a.rect(8, 8, s - 16, s - 16, 40, fill="cream", stroke="skydeep", width=8)
    grid = "SOLXKAMBQ"
    cells = ""
    for i, letter in enumerate(grid):
        r, c = divmod(i, 3)
        x, y = 45 + 60 * c, 45 + 60 * r
        cells += a.rect(x - 26, y - 26, 52, 52, 10, fill="#80ff80" if i < 3 else "white", stroke="grey", width=3)
        cells += a.text(x, y + 15, letter, 40, fill="ink", stroke="white", width=2)
    return a.document(s, s, base + cells)


def image_rows():
    return [(f"{FOLDER}/background.png", 1332, 960, background()),
            (f"{FOLDER}/square.png", SQUARE, SQUARE, square()),
            (f"{FOLDER}/speechpaused.png", 110, 110, speech_icon(False)),
            (f"{FOLDER}/speechplaying.png", 110, 110, speech_icon(True)),
            (f"{POPUP}/{SCENE}.png", 210, 210, thumbnail())]


# ---------------------------------------------------------------- the scene


def puzzles():
    out = ""
    for rows, columns, most, diagonal, reverse in PUZZLES:
        extra = (' diagonalallowed="1"' if diagonal else "") + (' reverseallowed="1"' if reverse else "")
        out += f'<puzzle rows="{rows}" columns="{columns}" wordmaxlength="{most}"{extra}/>'
    return f"<puzzles>{out}</puzzles>"


def board():
    letters = "".join(f'<letters lang="{lang}">{escape(",".join(alphabet(lang)))}</letters>' for lang in LANGUAGES)
    return (f'<board left="{BOARD[0]}" top="{BOARD[1]}" squarewidth="{STEP}" squareheight="{STEP}">{letters}'
            f'<squarebg width="{SQUARE}" height="{SQUARE}">wordsearch/square.png</squarebg>'
            f'<textstyle font="{FONT}" fontsize="66" width="{SQUARE}" colors="{COLOURS}"/></board>')


def scene():
    actions = ("onLoad:(startGame);startgame:(reset,[bar]);gameIterationOK:(update,[bar]);"
               "gameCompleted:(notifyProgManager)")
    positions = "".join(f'<position x="{x}" y="{y}"/>' for x, y in LIST_POSITIONS)
    sounds = ('<sound><file id="gameok" iscommonresource="1">sound/gameok.mp3</file>'
              '<file id="gamecompleted" iscommonresource="1">sound/gamecompleted.mp3</file></sound>')
    return (f'<scene id="{SCENE}" type="bookscene">'
            f'<pages><page id="{SCENE}_page" bound1="0" bound2="1332"/></pages><layers>'
            f'<layer id="{SCENE}_back" deep="1"><item type="image" id="{SCENE}_background" left="666" top="480"'
            f' path="{FOLDER}/">background.png</item></layer>'
            f'<layer id="{SCENE}_game" deep="1">'
            f'<item type="game" id="game" left="666" top="480" gamemodule="language.crosswords"'
            f' iterations="{ITERATIONS}" actions="{actions}">{sounds}{puzzles()}'
            f'<wordstofindpositions>{positions}</wordstofindpositions>'
            f'<textstyle font="{FONT}" fontsize="60" width="300" color="#0e3947" stroke="3" strokecolor="#ffffff"/>'
            f'{board()}</item>'
            '<item type="progressbar" id="bar" fromdeviceleft="45" top="540"/>'
            f'<item type="speechbutton" id="speech" fromdeviceleft="70" fromdevicetop="70" path="{FOLDER}/">'
            '<pausedicon width="110" height="110">speechpaused.png</pausedicon>'
            '<playingicon width="110" height="110">speechplaying.png</playingicon>'
            f'<speech custompath="{FOLDER}/">wordsearch_instruction.mp3</speech></item>'
            "</layer></layers></scene>")


def book_fragment():
    return a.book_fragment(scene(), "<!-- The word-search game of the bundled book, written by tools/content/make_wordsearch.py.\n"
                                    "     Merged into assets/books/zendra/scenes.xml by scene id. -->")


def voice_table():
    return {"about": "The spoken instruction of the word-search game; written by make_wordsearch.py.",
            "folders": {f"{FOLDER}/speech": {"wordsearch_instruction.mp3": INSTRUCTION}}}


def main(argv):
    rows = image_rows()
    if "--list" in argv:
        a.list_rows(rows)
        return 0
    check_content()
    a.render_rows(rows, ART, ASSETS)
    a.write_text(BOOK_FRAGMENT, book_fragment())
    a.write_json(VOICES, voice_table())
    print(f"make_wordsearch: {len(rows)} images")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
