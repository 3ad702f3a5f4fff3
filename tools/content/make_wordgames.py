#!/usr/bin/env python3
"""The drop, tap-choice and word-ordering word games' content: their scenes,
art, bee, voices and game pictures.

Usage: python3 tools/content/make_wordgames.py [--list]

Writes, below assets/: the games' art in books/zendra/wordgames/ (the
garden background, the bee's skeleton, atlas and page, the flower, tiles,
marks and buttons), the pictures of the game-choice popup in
resource/mainmenu/popupbuttons/zendra_words1_<n>.png; and, in the tools,
the scenes of the bundled book (tools/content/book/wordgames.xml, merged by
merge_book.py) and the table of spoken lines (tools/content/voices/
wordgames.json: the instructions, the letters of the letter game and the
words of the picture game, in every language, spoken by make_voices.py).
The words come from the syllabic dictionary's own table (make_words.py).
"""

import os
import sys
from xml.sax.saxutils import escape, quoteattr

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artlib as a  # noqa: E402
import make_skeletons as sk  # noqa: E402
from make_maths import speech_icon  # noqa: E402
from make_words import LANGUAGES, PICTURES, WORDS  # noqa: E402
import scenery  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSETS = os.path.join(ROOT, "assets")
ART = os.path.join(ROOT, "tools", "art")
BOOK_FRAGMENT = os.path.join(ROOT, "tools", "content", "book", "wordgames.xml")
VOICES = os.path.join(ROOT, "tools", "content", "voices", "wordgames.json")
FOLDER = "books/zendra/wordgames"
POPUP = "resource/mainmenu/popupbuttons"
FONT = "Andika-Bold"
ITERATIONS = 4

# ---------------------------------------------------------------- words


def spelled(name, lang):
    return "".join(WORDS[name][lang])


def first_letters(lang):
    """The capitals that the pictured words of a language begin with."""
    out = []
    for name in WORDS:
        letter = spelled(name, lang)[0].upper()
        if letter not in out:
            out.append(letter)
    return out


def short_words(lang, most):
    return [spelled(n, lang) for n in WORDS if len(spelled(n, lang)) <= most]


def letters_to_find(lang, most, count=4):
    """The letters most held by the short words (at least two words each)."""
    tally = {}
    for word in short_words(lang, most):
        for letter in set(word.lower()):
            if letter.isalpha():
                tally[letter] = tally.get(letter, 0) + 1
    ranked = sorted((k for k, v in tally.items() if v >= 2), key=lambda k: (-tally[k], k))
    return ranked[:count]


# Letters of the letter game: none of them mirrored is another of them.
LATIN_LETTERS = [("R", "h"), ("E", "h"), ("F", "hv"), ("J", "h"), ("L", "hv"), ("S", "h")]
CYRILLIC_LETTERS = [("Б", "hv"), ("Г", "hv"), ("Е", "h"), ("К", "h"), ("Р", "hv"), ("Ч", "h")]


def letters_of(lang):
    return CYRILLIC_LETTERS if lang == "ru" else LATIN_LETTERS


PICTURE_WORDS = ["sun", "cat", "ball"]

INSTRUCTIONS = {
    "addtocreatesyllable": {
        "en": "Build the syllable with two letters.", "es": "Forma la sílaba con dos letras.",
        "la": "Forma la sílaba con dos letras.", "de": "Bilde die Silbe aus zwei Buchstaben.",
        "fr": "Forme la syllabe avec deux lettres.", "it": "Forma la sillaba con due lettere.",
        "pt": "Forma a sílaba com duas letras.", "ru": "Собери слог из двух букв.",
        "ca": "Forma la síl·laba amb dues lletres."},
    "placefirstletter": {
        "en": "Which letter does the word begin with?", "es": "¿Con qué letra empieza la palabra?",
        "la": "¿Con qué letra empieza la palabra?", "de": "Mit welchem Buchstaben beginnt das Wort?",
        "fr": "Par quelle lettre commence le mot ?", "it": "Con quale lettera inizia la parola?",
        "pt": "Com que letra começa a palavra?", "ru": "С какой буквы начинается слово?",
        "ca": "Amb quina lletra comença la paraula?"},
    "letterwordsyllable": {
        "en": "Take each bee to its flower.", "es": "Lleva cada abeja a su flor.",
        "la": "Lleva cada abeja a su flor.", "de": "Bring jede Biene zu ihrer Blume.",
        "fr": "Emmène chaque abeille à sa fleur.", "it": "Porta ogni ape al suo fiore.",
        "pt": "Leva cada abelha à sua flor.", "ru": "Отнеси каждую пчелу к её цветку.",
        "ca": "Porta cada abella a la seva flor."},
    "findthem": {
        "en": "Find every letter like this one.", "es": "Encuentra las letras como esta.",
        "la": "Encuentra las letras como esta.", "de": "Finde alle Buchstaben wie diesen.",
        "fr": "Trouve les lettres comme celle-ci.", "it": "Trova le lettere come questa.",
        "pt": "Encontra as letras como esta.", "ru": "Найди все такие буквы.",
        "ca": "Troba les lletres com aquesta."},
    "findwords": {
        "en": "Tap every word with this letter.", "es": "Toca las palabras con esta letra.",
        "la": "Toca las palabras con esta letra.", "de": "Tippe die Wörter mit diesem Buchstaben an.",
        "fr": "Touche les mots avec cette lettre.", "it": "Tocca le parole con questa lettera.",
        "pt": "Toca as palavras com esta letra.", "ru": "Нажми на слова с этой буквой.",
        "ca": "Toca les paraules amb aquesta lletra."},
    "selectcorrectsyllable": {
        "en": "Which syllable is missing?", "es": "¿Qué sílaba falta?", "la": "¿Qué sílaba falta?",
        "de": "Welche Silbe fehlt?", "fr": "Quelle syllabe manque ?", "it": "Quale sillaba manca?",
        "pt": "Que sílaba falta?", "ru": "Какого слога не хватает?", "ca": "Quina síl·laba falta?"},
    "chooseimage": {
        "en": "Listen and tap the two pictures.", "es": "Escucha y toca los dos dibujos.",
        "la": "Escucha y toca los dos dibujos.", "de": "Hör zu und tippe die zwei Bilder an.",
        "fr": "Écoute et touche les deux images.", "it": "Ascolta e tocca le due figure.",
        "pt": "Ouve e toca as duas imagens.", "ru": "Послушай и нажми на две картинки.",
        "ca": "Escolta i toca els dos dibuixos."},
    "sortalphabetically": {
        "en": "Put the words in alphabetical order.", "es": "Ordena las palabras por el alfabeto.",
        "la": "Ordena las palabras por el alfabeto.", "de": "Ordne die Wörter nach dem Alphabet.",
        "fr": "Range les mots dans l'ordre alphabétique.", "it": "Metti le parole in ordine alfabetico.",
        "pt": "Põe as palavras por ordem alfabética.", "ru": "Расставь слова по алфавиту.",
        "ca": "Ordena les paraules per l'alfabet."},
    "sortwords": {
        "en": "Put the letters in order.", "es": "Ordena las letras de la palabra.",
        "la": "Ordena las letras de la palabra.", "de": "Ordne die Buchstaben des Wortes.",
        "fr": "Range les lettres du mot.", "it": "Metti in ordine le lettere.",
        "pt": "Ordena as letras da palavra.", "ru": "Расставь буквы по порядку.",
        "ca": "Ordena les lletres de la paraula."},
}

GAMES = list(INSTRUCTIONS)  # scene n is game n, zendra_words1_<n>


def scene_id(game):
    return f"zendra_words1_{GAMES.index(game) + 1}"


# ---------------------------------------------------------------- the bee


def bee_parts():
    body = (a.ellipse(75, 55, 70, 50, fill="yellow")
            + a.path("M52,9 Q44,55 52,101", stroke="ink", width=14)
            + a.path("M92,8 Q84,55 92,102", stroke="ink", width=14)
            + a.ellipse(75, 55, 70, 50, fill=None)
            + a.polygon([(4, 50), (-2, 56), (6, 62)], fill="ink", width=3))
    head = (a.circle(45, 45, 38, fill="yellow")
            + a.circle(56, 38, 9, fill="white", width=3) + a.circle(59, 38, 4, fill="ink", stroke=None)
            + a.path("M48,60 Q60,70 72,58", width=4)
            + a.circle(30, 56, 6, fill="pink", stroke=None, opacity=0.7))
    antenna = a.path("M10,60 Q14,20 40,8", width=5) + a.circle(40, 8, 6, fill="ink", stroke=None)
    wing = a.ellipse(45, 35, 40, 30, fill="white", stroke="skydeep", width=5, opacity=0.9)
    return {"body": (150, 110, body), "head": (90, 90, head), "antenna": (50, 70, antenna),
            "wing": (90, 70, wing)}


def bee_skeleton():
    parts = bee_parts()
    bones = [{"name": "root"},
             {"name": "body", "parent": "root"},
             {"name": "head", "parent": "body", "x": 70, "y": 18},
             {"name": "antenna", "parent": "head", "x": 14, "y": 44},
             {"name": "wingL", "parent": "body", "x": -6, "y": 40, "rotation": 20},
             {"name": "wingR", "parent": "body", "x": 18, "y": 42, "rotation": -12}]
    slots = [("wingL", "wingL", "wing", {"y": 30}),
             ("body", "body", "body", {}),
             ("antenna", "antenna", "antenna", {"x": 10, "y": 20}),
             ("head", "head", "head", {}),
             ("wingR", "wingR", "wing", {"y": 30})]
    return parts, bones, slots


def flap(period, swing, beats=3):
    """Wing beats: `beats` strokes of `swing` degrees within the period."""
    return {"rotate": [(round(period * i / (beats * 2), 3), 0 if i % 2 == 0 else swing) for i in range(beats * 2 + 1)]}


def bee_animations():
    anim = sk.anim
    return {
        "idle": anim(body={"translate": [(0, 0, 0), (0.6, 0, 6), (1.2, 0, 0)]},
                     wingL=flap(1.2, 12), wingR=flap(1.2, -12),
                     head={"rotate": [(0, 0), (0.6, 4), (1.2, 0)]}),
        "fly": anim(body={"translate": [(0, 0, 0), (0.3, 0, 12), (0.6, 0, 0)],
                          "rotate": [(0, 0), (0.3, 4), (0.6, 0)]},
                    wingL=flap(0.6, 40), wingR=flap(0.6, -40)),
        "drag": anim(body={"rotate": [(0, -8), (0.3, 8), (0.6, -8)]},
                     wingL=flap(0.6, 45), wingR=flap(0.6, -45),
                     antenna={"rotate": [(0, 0), (0.3, 15), (0.6, 0)]}),
        "wrong": anim(head={"rotate": [(0, 0), (0.15, -18), (0.3, 18), (0.45, -18), (0.6, 18), (0.8, 0)]},
                      antenna={"rotate": [(0, 0), (0.4, -20), (0.8, 0)]}),
        "happy": anim(root={"translate": [(0, 0, 0), (0.3, 0, 60), (0.6, 0, 0), (0.8, 0, 30), (1.0, 0, 0)],
                            "rotate": [(0, 0), (0.6, 360), (1.0, 360)]},
                      wingL=flap(1.0, 40, 5), wingR=flap(1.0, -40, 5)),
    }


def bee_files():
    return sk.skeleton_files(FOLDER, "bee", *bee_skeleton(), bee_animations())


# ---------------------------------------------------------------- images


def garden_background(w=1332, h=960):
    defs, sky = scenery._sky(w, h, "#bfe9fb", "#f3fbff", "gardensky")
    clouds = scenery._cloud(200, 120, 1.0) + scenery._cloud(1120, 90, 0.8)
    hills = scenery._hills(w, h, 820, [a.PALETTE["green"], a.PALETTE["leaf"]])
    flowers = "".join(scenery._flower(60 + i * 175, 930 - (i % 2) * 20, ["pink", "yellow", "purple", "red"][i % 4], 0.8)
                      for i in range(8))
    return a.document(w, h, sky + clouds + hills + flowers, defs)


def flower(w=240, h=420):
    """A tall flower whose round heart (100 units below the top) carries a word."""
    cx, cy = w / 2, 100
    petals = "".join(a.circle(cx + 70 * a_cos, cy + 70 * a_sin, 38, fill="pink")
                     for a_cos, a_sin in [(1, 0), (0.5, 0.87), (-0.5, 0.87), (-1, 0), (-0.5, -0.87), (0.5, -0.87)])
    stem = a.path(f"M{cx},{cy + 90} L{cx},{h - 4}", stroke="grass", width=14)
    leaves = (a.path(f"M{cx},{h - 120} Q{cx + 70},{h - 190} {cx + 100},{h - 150} Q{cx + 60},{h - 100} {cx},{h - 120} Z",
                     fill="leaf")
              + a.path(f"M{cx},{h - 70} Q{cx - 70},{h - 140} {cx - 100},{h - 100} Q{cx - 60},{h - 50} {cx},{h - 70} Z",
                       fill="leaf"))
    return a.document(w, h, stem + leaves + petals + a.circle(cx, cy, 66, fill="cream"))


def tile(w, h, colour):
    return a.document(w, h, a.button_base(w, h, a.c(colour)))


def slot(w, h):
    m = a.OUTLINE
    return a.document(w, h, a.rect(m, m, w - 2 * m, h - 2 * m, min(w, h) * 0.2, fill="white", stroke="skydeep",
                                   width=a.OUTLINE, opacity=0.85))


def found_mark(size=120):
    return a.document(size, size, a.circle(size / 2, size / 2, size / 2 - 8, fill=None, stroke="leaf", width=10)
                      + a.path(f"M{size * 0.64},{size * 0.86} L{size * 0.76},{size * 0.97} L{size * 0.98},{size * 0.72}",
                               stroke="grass", width=10))


def audio_button(size=130):
    from icons import place
    return a.document(size, size, a.round_button_base(size, "leaf") + place("musicon", size / 2, size / 2, size * 0.55))


def thumbnail(game):
    """The game's picture for the game-choice popup, drawn from its board."""
    s = 210
    base = a.rect(8, 8, s - 16, s - 16, 40, fill="cream", stroke="skydeep", width=8)
    t = lambda x, y, txt, size, fill="ink": a.text(x, y, txt, size, fill=fill, stroke="white", width=6)  # noqa: E731
    motifs = {
        "addtocreatesyllable": t(70, 150, "m", 90, "red") + t(105, 140, "+", 50) + t(145, 150, "a", 90, "blue"),
        "placefirstletter": a.circle(70, 80, 40, fill="red") + t(140, 180, "A", 110, "blue"),
        "letterwordsyllable": (a.group(a.path("M105,200 L105,120", stroke="grass", width=10)
                                       + "".join(a.circle(105 + 30 * x, 95 + 30 * y, 20, fill="pink")
                                                 for x, y in [(1, 0), (-1, 0), (0, 1), (0, -1)])
                                       + a.circle(105, 95, 22, fill="yellow"))
                               + a.ellipse(150, 50, 30, 22, fill="yellow") + a.path("M140,30 L140,70 M158,30 L158,70",
                                                                                     stroke="ink", width=6)),
        "findthem": t(60, 100, "R", 70, "red") + a.group(t(0, 0, "R", 70, "blue"), "translate(150,100) scale(-1,1)")
        + t(105, 180, "R", 70, "leaf"),
        "findwords": a.rect(30, 70, 150, 70, 16, fill="sky") + t(105, 125, "sol", 54) + a.circle(70, 105, 34, fill=None,
                                                                                                 stroke="red", width=6),
        "selectcorrectsyllable": t(105, 110, "ca_a", 60) + a.rect(60, 135, 90, 55, 12, fill="sky") + t(105, 178, "s", 46),
        "chooseimage": a.circle(65, 105, 40, fill="yellow") + a.circle(145, 105, 40, fill="yellow"),
        "sortalphabetically": "".join(a.rect(50, 30 + 52 * i, 110, 44, 10, fill="sky") + t(105, 64 + 52 * i, w, 34)
                                      for i, w in enumerate(["abc", "bed", "cup"])),
        "sortwords": "".join(a.rect(18 + 60 * i, 80, 54, 60, 10, fill="sky") + t(45 + 60 * i, 127, c, 44)
                             for i, c in enumerate("CAT")),
    }
    return a.document(s, s, base + motifs[game])


def image_rows():
    rows = [(f"{FOLDER}/background.png", 1332, 960, garden_background()),
            (f"{FOLDER}/flower.png", 240, 420, flower()),
            (f"{FOLDER}/lettertile.png", 150, 150, tile(150, 150, "sky")),
            (f"{FOLDER}/wordtile.png", 280, 130, tile(280, 130, "cream")),
            (f"{FOLDER}/sorttile.png", 360, 100, tile(360, 100, "sky")),
            (f"{FOLDER}/syllabletile.png", 220, 120, tile(220, 120, "sky")),
            (f"{FOLDER}/slot.png", 150, 170, slot(150, 170)),
            (f"{FOLDER}/foundmark.png", 120, 120, found_mark()),
            (f"{FOLDER}/audiobutton.png", 130, 130, audio_button()),
            (f"{FOLDER}/speechpaused.png", 110, 110, speech_icon(False)),
            (f"{FOLDER}/speechplaying.png", 110, 110, speech_icon(True))]
    # The picture game's pictures, drawn from the dictionary's own sources.
    rows += [(f"{FOLDER}/pictures/{n}.png", 200, 200, a.document(256, 256, PICTURES[n]())) for n in PICTURE_WORDS]
    rows += [(f"{POPUP}/{scene_id(g)}.png", 210, 210, thumbnail(g)) for g in GAMES]
    return rows


# ---------------------------------------------------------------- the scenes


def attrs(**kw):
    return "".join(f" {k.rstrip('_')}={quoteattr(str(v))}" for k, v in kw.items())


def positions(points, tag="position"):
    return "".join(f"<{tag} x=\"{x}\" y=\"{y}\"/>" for x, y in points)


def per_language(tag, values):
    """Children <tag lang=".."> of the list for every language."""
    return "".join(f"<{tag} lang=\"{lang}\">{escape(','.join(values(lang)))}</{tag}>" for lang in LANGUAGES)


SOUNDS = ("<sound>"
          "<file id=\"gameok\" iscommonresource=\"1\">sound/gameok.mp3</file>"
          "<file id=\"gamecompleted\" iscommonresource=\"1\">sound/gamecompleted.mp3</file>"
          "<file id=\"wrong\" iscommonresource=\"1\">sound/gamewrong.mp3</file>"
          "<file id=\"iterationok\" iscommonresource=\"1\">sound/magicspell.mp3</file>"
          "<file id=\"snap\" iscommonresource=\"1\">sound/gamesnap.mp3</file>"
          "<file id=\"completed\" iscommonresource=\"1\">sound/gamecompleted.mp3</file>"
          "</sound>")
COLOURS = "#ed1b2f,#f7941d,#11a0db,#6cbe45,#8e6bbf,#f49ac1"


def style(tag, size, width, colour="#0e3947", **kw):
    return f"<{tag}{attrs(font=FONT, fontsize=size, width=width, color=colour, stroke=3, strokecolor='#ffffff', **kw)}/>"


def game_body(game):
    if game == "addtocreatesyllable":
        return ("<groups>"
                f"<group letters=\"m,p,s,l,t\">{per_language('letters', lambda l: ['м', 'п', 'с', 'л', 'т'] if l == 'ru' else ['m', 'p', 's', 'l', 't'])}</group>"
                f"<group letters=\"a,e,i,o,u\">{per_language('letters', lambda l: ['а', 'о', 'у', 'ы', 'и'] if l == 'ru' else ['a', 'e', 'i', 'o', 'u'])}</group>"
                "</groups>"
                f"<operatorapositions>{positions([(170, 700), (330, 760), (490, 700)])}</operatorapositions>"
                f"<operatorbpositions>{positions([(840, 700), (1000, 760), (1160, 700)])}</operatorbpositions>"
                + style("operatora", 110, 140, "#ed1b2f", left=560, top=360)
                + style("operatorb", 110, 140, "#11a0db", left=770, top=360)
                + style("result", 130, 400, left=666, top=160))
    if game == "placefirstletter":
        return (f"<optionspositions{attrs(letters=','.join(first_letters('en')), colors=COLOURS)}>"
                + per_language("letters", first_letters)
                + positions([(330, 790), (530, 790), (730, 790), (930, 790)]) + "</optionspositions>"
                "<statement left=\"945\" top=\"372\">" + style("options", 120, 150) + style("firstletter", 120, 150)
                + style("word", 80, 600, align="left") + "</statement>"
                "<items left=\"420\" top=\"330\"/>")
    if game == "letterwordsyllable":
        return ("<button skeletonfile=\"wordgames/bee.json\" atlasfile=\"wordgames/bee.atlas\" imagespath=\"wordgames/\">"
                "<mixes><mix from=\"fly\" to=\"drag\" duration=\"0.15\"/><mix from=\"drag\" to=\"fly\" duration=\"0.15\"/></mixes>"
                "</button>"
                f"<buttonspositions>{positions([(300, 210), (666, 180), (1030, 210)])}</buttonspositions>"
                + style("textstyle", 44, 420)
                + "<blankspace width=\"240\" height=\"420\">wordgames/flower.png</blankspace>")
    if game == "findthem":
        grid = [(330 + 225 * c, 390 + 180 * r) for r in range(3) for c in range(4)]
        out = ""
        for lang in [None] + ["ru"]:
            letters = CYRILLIC_LETTERS if lang else LATIN_LETTERS
            body = "".join(
                f"<letter{attrs(text=t, audiofile=f'wordgames_letter{i + 1}.mp3')}"
                + (" fliphorizontal=\"true\"" if "h" in m else "") + (" flipvertical=\"true\"" if "v" in m else "")
                + "/>" for i, (t, m) in enumerate(letters))
            out += f"<letters{attrs(colors=COLOURS)}{attrs(lang=lang) if lang else ''}>{body}</letters>"
        return (out + f"<positions randomrotation=\"1\">{positions(grid)}</positions>"
                + style("statement", 130, 200, left=666, top=190)
                + "<option><image width=\"150\" height=\"150\">wordgames/lettertile.png</image>" + style("textstyle", 100, 150)
                + "</option><foundmark width=\"120\" height=\"120\">wordgames/foundmark.png</foundmark>"
                "<puzzles><puzzle mincorrectanswers=\"2\" maxcorrectanswers=\"4\" friendlyfactor=\"50\"/></puzzles>")
    if game == "findwords":
        return ("<diccionaries><diccionary"
                + attrs(tofind=",".join(letters_to_find("en", 5)), wordmaxlength=5) + ">"
                + per_language("tofind", lambda l: letters_to_find(l, 5)) + "</diccionary></diccionaries>"
                f"<positions>{positions([(366, 480), (666, 480), (966, 480), (366, 700), (666, 700), (966, 700)])}</positions>"
                + style("statement", 130, 200, left=666, top=230)
                + f"<option colors=\"{COLOURS}\"><image width=\"280\" height=\"130\">wordgames/wordtile.png</image>"
                + style("textstyle", 58, 280) + "</option>"
                "<foundmark width=\"120\" height=\"120\">wordgames/foundmark.png</foundmark>")
    if game == "selectcorrectsyllable":
        return (f"<buttonspositions>{positions([(416, 800), (666, 800), (916, 800)])}</buttonspositions>"
                "<imageposition x=\"666\" y=\"270\"/>" + style("statement", 96, 900, left=666, top=560)
                + "<option><image width=\"220\" height=\"120\">wordgames/syllabletile.png</image>" + style("textstyle", 60, 220)
                + "</option><foundmark width=\"120\" height=\"120\">wordgames/foundmark.png</foundmark>")
    if game == "chooseimage":
        items = ""
        for name in PICTURE_WORDS:
            translations = "".join(f"<translation lang=\"{l}\">{escape(spelled(name, l))}</translation>" for l in LANGUAGES)
            items += (f"<item{attrs(image=f'wordgames/pictures/{name}.png', width=200, height=200, audiofile=f'wordgames_{name}.mp3')}>"
                      f"<text>{translations}</text></item>")
        return (f"<objects random=\"1\" elasticbuttons=\"1\">{items}</objects>"
                f"<itempositions>{positions([(366, 430), (666, 430), (966, 430), (366, 720), (666, 720), (966, 720)])}</itempositions>"
                "<spines><item type=\"spineobject\" id=\"bee\" path=\"books/zendra/wordgames/\" skeletonfile=\"bee.json\""
                " atlasfile=\"bee.atlas\" imagespath=\"\" left=\"470\" top=\"330\" idle=\"idle\" wrong=\"wrong\""
                " finish=\"happy\" out=\"happy\"/></spines>"
                "<audiobutton width=\"130\" height=\"130\" left=\"666\" top=\"190\" iscommonresource=\"1\">"
                "wordgames/audiobutton.png</audiobutton>" + style("textstyle", 60, 500, left=666, top=100))
    if game == "sortalphabetically":
        return ("<squarebg width=\"360\" height=\"100\">wordgames/sorttile.png</squarebg>" + style("textstyle", 60, 360)
                + "<puzzles><puzzle numwords=\"3\"/><puzzle numwords=\"4\"/></puzzles>")
    if game == "sortwords":
        return ("<squarebg width=\"130\" height=\"130\">wordgames/lettertile.png</squarebg>"
                + style("textstyle", 90, 130, colors=COLOURS)
                + "<statementimage left=\"666\" top=\"270\"/>"
                "<puzzles><puzzle minletters=\"3\" maxletters=\"7\"/></puzzles>")
    raise KeyError(game)


DECOR = {
    "addtocreatesyllable": [("slot_a", 560, 360), ("slot_b", 770, 360)],
    "placefirstletter": [("spot", 900, 340)],
}


def scene(game):
    sid = scene_id(game)
    decor = "".join(f"<item type=\"image\" id=\"{sid}_{name}\" left=\"{x}\" top=\"{y}\" path=\"{FOLDER}/\" width=\"150\""
                    f" height=\"170\">slot.png</item>" for name, x, y in DECOR.get(game, []))
    actions = ("onLoad:(startGame);startgame:(reset,[bar]);gameIterationOK:(update,[bar]);"
               "gameCompleted:(notifyProgManager)")
    return (f"<scene id=\"{sid}\" type=\"bookscene\">"
            f"<pages><page id=\"{sid}_page\" bound1=\"0\" bound2=\"1332\"/></pages><layers>"
            f"<layer id=\"{sid}_back\" deep=\"1\"><item type=\"image\" id=\"{sid}_background\" left=\"666\" top=\"480\""
            f" path=\"{FOLDER}/\">background.png</item></layer>"
            f"<layer id=\"{sid}_game\" deep=\"1\">{decor}"
            f"<item type=\"game\" id=\"game\" left=\"666\" top=\"480\" gamemodule=\"language.{game}\""
            f" iterations=\"{ITERATIONS}\" actions=\"{actions}\">{SOUNDS}{game_body(game)}</item>"
            "<item type=\"progressbar\" id=\"bar\" fromdeviceleft=\"45\" top=\"540\"/>"
            f"<item type=\"speechbutton\" id=\"speech\" fromdeviceleft=\"70\" fromdevicetop=\"70\" path=\"{FOLDER}/\">"
            "<pausedicon width=\"110\" height=\"110\">speechpaused.png</pausedicon>"
            "<playingicon width=\"110\" height=\"110\">speechplaying.png</playingicon>"
            f"<speech custompath=\"{FOLDER}/\">wordgames_{game}.mp3</speech></item>"
            "</layer></layers></scene>")


def book_fragment():
    return a.book_fragment("".join(scene(g) for g in GAMES),
                           "<!-- The drop, tap-choice and word-ordering word games of the bundled book, written by\n"
                           "     tools/content/make_wordgames.py. Merged into assets/books/zendra/scenes.xml by scene id. -->")


def voice_table():
    folders = {
        f"{FOLDER}/speech": {f"wordgames_{g}.mp3": INSTRUCTIONS[g] for g in GAMES},
        "books/common/speech": {},
    }
    for i in range(len(LATIN_LETTERS)):
        folders["books/common/speech"][f"wordgames_letter{i + 1}.mp3"] = {
            lang: letters_of(lang)[i][0] for lang in LANGUAGES}
    for name in PICTURE_WORDS:
        folders["books/common/speech"][f"wordgames_{name}.mp3"] = {lang: spelled(name, lang) for lang in LANGUAGES}
    return {"about": "The instructions, letters and picture words of the drop, tap-choice and ordering word games; "
                     "written by make_wordgames.py.", "folders": folders}


def check_content():
    """The data limits of the games hold in every language."""
    for lang in LANGUAGES:
        short = short_words(lang, 5)
        if len(short) < 6:
            raise SystemExit(f"make_wordgames: {lang} has {len(short)} words of at most 5 letters, 6 are needed")
        for letter in letters_to_find(lang, 5):
            if not any(letter in w.lower() for w in short):
                raise SystemExit(f"make_wordgames: no short {lang} word holds {letter}")


def main(argv):
    rows = image_rows()
    jobs, texts = bee_files()
    outputs = [r[0] for r in rows] + [j[2] for j in jobs] + list(texts)
    if "--list" in argv:
        print("\n".join(outputs))
        return 0
    check_content()
    for rel, text in texts.items():
        a.write_text(os.path.join(ASSETS, rel), text)
    a.render_rows(rows, ART, ASSETS)
    a.render_all(jobs, ART, ASSETS)
    a.write_text(BOOK_FRAGMENT, book_fragment())
    a.write_json(VOICES, voice_table())
    print(f"make_wordgames: {len(outputs)} files")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
