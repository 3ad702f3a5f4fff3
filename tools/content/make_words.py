#!/usr/bin/env python3
"""The word games' content: the syllabic dictionary, its pictures and the
table of its spoken words.

Usage: python3 tools/content/make_words.py [--list]

Writes assets/books/common/syllabicdiccionary.json (language -> word ->
syllables, picture and voice file), one picture per object under
assets/books/common/objects/ (the same picture serves every language; the
SVG sources stay in tools/art/books/common/objects/), the blanks and tiles of
the word games under assets/books/zendra/words/, and the voice table
tools/content/voices/words.json, which make_voices.py speaks into
books/common/objects/speech/<language>/<object>.mp3, with the spoken task of
each word game in books/zendra/speech/<language>/.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import artlib as a  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ASSETS = os.path.join(ROOT, "assets")
ART = os.path.join(ROOT, "tools", "art")
VOICES = os.path.join(ROOT, "tools", "content", "voices", "words.json")
DICTIONARY = "books/common/syllabicdiccionary.json"
OBJECTS = "books/common/objects"
GAME_ART = "books/zendra/words"
SPEECH = "books/common/objects/speech"
TASK_SPEECH = "books/zendra/speech"
LANGUAGES = ["en", "es", "la", "de", "fr", "it", "pt", "ru", "ca"]
PICTURE = 256     # pixels of each picture
SHOWN = 220       # design units the games draw it at

# Object -> language -> syllables (joined, they spell the word). Written
# syllables as schools teach them; German nouns keep their capital.
WORDS = {
    "sun": {"en": ["sun"], "es": ["sol"], "la": ["sol"], "de": ["Son", "ne"], "fr": ["so", "leil"],
            "it": ["so", "le"], "pt": ["sol"], "ru": ["солн", "це"], "ca": ["sol"]},
    "cat": {"en": ["cat"], "es": ["ga", "to"], "la": ["ga", "to"], "de": ["Kat", "ze"], "fr": ["chat"],
            "it": ["gat", "to"], "pt": ["ga", "to"], "ru": ["кош", "ка"], "ca": ["gat"]},
    "house": {"en": ["house"], "es": ["ca", "sa"], "la": ["ca", "sa"], "de": ["Haus"], "fr": ["mai", "son"],
              "it": ["ca", "sa"], "pt": ["ca", "sa"], "ru": ["дом"], "ca": ["ca", "sa"]},
    "apple": {"en": ["ap", "ple"], "es": ["man", "za", "na"], "la": ["man", "za", "na"], "de": ["Ap", "fel"],
              "fr": ["pom", "me"], "it": ["me", "la"], "pt": ["ma", "çã"], "ru": ["яб", "ло", "ко"],
              "ca": ["po", "ma"]},
    "tree": {"en": ["tree"], "es": ["ár", "bol"], "la": ["ár", "bol"], "de": ["Baum"], "fr": ["ar", "bre"],
             "it": ["al", "be", "ro"], "pt": ["ár", "vo", "re"], "ru": ["де", "ре", "во"], "ca": ["ar", "bre"]},
    "fish": {"en": ["fish"], "es": ["pez"], "la": ["pez"], "de": ["Fisch"], "fr": ["pois", "son"],
             "it": ["pe", "sce"], "pt": ["pei", "xe"], "ru": ["ры", "ба"], "ca": ["peix"]},
    "ball": {"en": ["ball"], "es": ["pe", "lo", "ta"], "la": ["pe", "lo", "ta"], "de": ["Ball"],
             "fr": ["bal", "le"], "it": ["pal", "la"], "pt": ["bo", "la"], "ru": ["мяч"], "ca": ["pi", "lo", "ta"]},
    "car": {"en": ["car"], "es": ["co", "che"], "la": ["ca", "rro"], "de": ["Au", "to"], "fr": ["voi", "tu", "re"],
            "it": ["mac", "chi", "na"], "pt": ["car", "ro"], "ru": ["ма", "ши", "на"], "ca": ["cot", "xe"]},
    "flower": {"en": ["flow", "er"], "es": ["flor"], "la": ["flor"], "de": ["Blu", "me"], "fr": ["fleur"],
               "it": ["fio", "re"], "pt": ["flor"], "ru": ["цве", "ток"], "ca": ["flor"]},
    "moon": {"en": ["moon"], "es": ["lu", "na"], "la": ["lu", "na"], "de": ["Mond"], "fr": ["lu", "ne"],
             "it": ["lu", "na"], "pt": ["lu", "a"], "ru": ["лу", "на"], "ca": ["llu", "na"]},
    "star": {"en": ["star"], "es": ["es", "tre", "lla"], "la": ["es", "tre", "lla"], "de": ["Stern"],
             "fr": ["é", "toi", "le"], "it": ["stel", "la"], "pt": ["es", "tre", "la"], "ru": ["звез", "да"],
             "ca": ["es", "tre", "lla"]},
    "banana": {"en": ["ba", "na", "na"], "es": ["plá", "ta", "no"], "la": ["plá", "ta", "no"],
               "de": ["Ba", "na", "ne"], "fr": ["ba", "na", "ne"], "it": ["ba", "na", "na"],
               "pt": ["ba", "na", "na"], "ru": ["ба", "нан"], "ca": ["plà", "tan"]},
    "book": {"en": ["book"], "es": ["li", "bro"], "la": ["li", "bro"], "de": ["Buch"], "fr": ["li", "vre"],
             "it": ["li", "bro"], "pt": ["li", "vro"], "ru": ["кни", "га"], "ca": ["lli", "bre"]},
    "cloud": {"en": ["cloud"], "es": ["nu", "be"], "la": ["nu", "be"], "de": ["Wol", "ke"], "fr": ["nu", "a", "ge"],
              "it": ["nu", "vo", "la"], "pt": ["nu", "vem"], "ru": ["об", "ла", "ко"], "ca": ["nú", "vol"]},
    "boat": {"en": ["boat"], "es": ["bar", "co"], "la": ["bar", "co"], "de": ["Boot"], "fr": ["ba", "teau"],
             "it": ["bar", "ca"], "pt": ["bar", "co"], "ru": ["лод", "ка"], "ca": ["vai", "xell"]},
    "heart": {"en": ["heart"], "es": ["co", "ra", "zón"], "la": ["co", "ra", "zón"], "de": ["Herz"],
              "fr": ["cœur"], "it": ["cuo", "re"], "pt": ["co", "ra", "ção"], "ru": ["серд", "це"], "ca": ["cor"]},
    "key": {"en": ["key"], "es": ["lla", "ve"], "la": ["lla", "ve"], "de": ["Schlüs", "sel"], "fr": ["clé"],
            "it": ["chia", "ve"], "pt": ["cha", "ve"], "ru": ["ключ"], "ca": ["clau"]},
    "tomato": {"en": ["to", "ma", "to"], "es": ["to", "ma", "te"], "la": ["to", "ma", "te"],
               "de": ["To", "ma", "te"], "fr": ["to", "ma", "te"], "it": ["po", "mo", "do", "ro"],
               "pt": ["to", "ma", "te"], "ru": ["по", "ми", "дор"], "ca": ["to", "mà", "quet"]},
    "lemon": {"en": ["lem", "on"], "es": ["li", "món"], "la": ["li", "món"], "de": ["Zi", "tro", "ne"],
              "fr": ["ci", "tron"], "it": ["li", "mo", "ne"], "pt": ["li", "mão"], "ru": ["ли", "мон"],
              "ca": ["lli", "mo", "na"]},
    "butterfly": {"en": ["but", "ter", "fly"], "es": ["ma", "ri", "po", "sa"], "la": ["ma", "ri", "po", "sa"],
                  "de": ["Schmet", "ter", "ling"], "fr": ["pa", "pil", "lon"], "it": ["far", "fal", "la"],
                  "pt": ["bor", "bo", "le", "ta"], "ru": ["ба", "боч", "ка"], "ca": ["pa", "pa", "llo", "na"]},
    "umbrella": {"en": ["um", "brel", "la"], "es": ["pa", "ra", "guas"], "la": ["pa", "ra", "guas"],
                 "de": ["Re", "gen", "schirm"], "fr": ["pa", "ra", "pluie"], "it": ["om", "brel", "lo"],
                 "pt": ["som", "bri", "nha"], "ru": ["зон", "тик"], "ca": ["pa", "rai", "gua"]},
    "pencil": {"en": ["pen", "cil"], "es": ["lá", "piz"], "la": ["lá", "piz"], "de": ["Blei", "stift"],
               "fr": ["cra", "yon"], "it": ["ma", "ti", "ta"], "pt": ["lá", "pis"], "ru": ["ка", "ран", "даш"],
               "ca": ["lla", "pis"]},
    "sofa": {"en": ["so", "fa"], "es": ["so", "fá"], "la": ["so", "fá"], "de": ["So", "fa"], "fr": ["ca", "na", "pé"],
             "it": ["di", "va", "no"], "pt": ["so", "fá"], "ru": ["ди", "ван"], "ca": ["so", "fà"]},
}


# The pictures, drawn in a PICTURE x PICTURE box.
def sun():
    rays = "".join(
        a.path(f"M{a.num(128 + 78 * math.cos(t))},{a.num(128 + 78 * math.sin(t))} "
               f"L{a.num(128 + 112 * math.cos(t))},{a.num(128 + 112 * math.sin(t))}", stroke="orange", width=14)
        for t in (math.radians(i * 45) for i in range(8)))
    return rays + a.circle(128, 128, 62, fill="yellow") + a.circle(106, 118, 7, fill="ink", stroke=None) + \
        a.circle(150, 118, 7, fill="ink", stroke=None) + a.path("M104,146 Q128,166 152,146", width=6)


def cat():
    return (a.ellipse(128, 190, 70, 50, fill="orange")
            + a.polygon([(72, 78), (84, 30), (112, 64)], fill="orange")
            + a.polygon([(184, 78), (172, 30), (144, 64)], fill="orange")
            + a.circle(128, 104, 58, fill="orange")
            + a.circle(106, 98, 8, fill="ink", stroke=None) + a.circle(150, 98, 8, fill="ink", stroke=None)
            + a.polygon([(120, 116), (136, 116), (128, 126)], fill="pink", width=3)
            + a.path("M70,118 L104,122 M70,134 L104,128 M186,118 L152,122 M186,134 L152,128", width=3)
            + a.path("M196,196 Q240,170 226,130", width=12, stroke="orange"))


def house():
    return (a.rect(58, 118, 140, 112, 6, fill="cream")
            + a.polygon([(40, 124), (128, 40), (216, 124)], fill="red")
            + a.rect(110, 166, 38, 64, 4, fill="brown")
            + a.rect(72, 140, 28, 28, 3, fill="sky") + a.rect(160, 140, 28, 28, 3, fill="sky"))


def apple():
    return (a.path("M128,72 C70,40 28,100 50,160 C68,214 104,232 128,214 C152,232 188,214 206,160 "
                   "C228,100 186,40 128,72 Z", fill="red")
            + a.path("M128,74 Q124,46 140,26", width=8, stroke="brown")
            + a.path("M134,56 Q170,26 196,48 Q164,74 134,56 Z", fill="leaf")
            + a.ellipse(88, 120, 12, 24, fill="white", stroke=None, opacity=0.4))


def tree():
    return (a.rect(110, 150, 36, 86, 6, fill="brown")
            + a.blob(128, 104, 80, bumps=8, depth=0.12, fill="leaf")
            + a.circle(96, 96, 9, fill="red", width=3) + a.circle(160, 120, 9, fill="red", width=3)
            + a.circle(140, 72, 9, fill="red", width=3))


def fish():
    return (a.polygon([(180, 128), (236, 84), (236, 172)], fill="orange")
            + a.ellipse(118, 128, 90, 58, fill="sky")
            + a.circle(72, 114, 10, fill="white", width=4) + a.circle(72, 114, 4, fill="ink", stroke=None)
            + a.path("M110,90 Q130,128 110,166 M140,92 Q160,128 140,164", width=4, stroke="skydeep"))


def ball():
    return (a.circle(128, 128, 96, fill="white")
            + a.path("M32,128 Q128,70 224,128", width=6) + a.path("M32,128 Q128,186 224,128", width=6)
            + a.path("M128,32 Q70,128 128,224", width=6, stroke="red") + a.path("M128,32 Q186,128 128,224",
                                                                                  width=6, stroke="blue"))


def car():
    return (a.path("M24,168 L24,132 Q28,118 46,116 L74,114 L100,72 L170,72 L198,114 L222,120 Q234,124 234,140 "
                   "L234,168 Z", fill="red")
            + a.polygon([(110, 84), (164, 84), (184, 114), (92, 114)], fill="sky", width=4)
            + a.circle(76, 172, 26, fill="ink") + a.circle(76, 172, 10, fill="grey", stroke=None)
            + a.circle(184, 172, 26, fill="ink") + a.circle(184, 172, 10, fill="grey", stroke=None))


def flower():
    petals = "".join(a.ellipse(128 + 42 * math.cos(math.radians(i * 60)), 100 + 42 * math.sin(math.radians(i * 60)),
                               30, 30, fill="pink") for i in range(6))
    return (a.path("M128,132 L128,236", width=12, stroke="grass")
            + a.path("M128,200 Q168,168 196,190 Q160,214 128,200 Z", fill="leaf")
            + petals + a.circle(128, 100, 28, fill="yellow"))


def moon():
    return (a.path("M160,28 A104,104 0 1 0 228,170 A84,84 0 1 1 160,28 Z", fill="yellow")
            + a.circle(110, 160, 10, fill="gold", stroke=None) + a.circle(86, 112, 7, fill="gold", stroke=None))


def star():
    return a.rounded_star(128, 136, 112, 50, fill="yellow") + a.circle(108, 128, 7, fill="ink", stroke=None) + \
        a.circle(148, 128, 7, fill="ink", stroke=None) + a.path("M110,152 Q128,166 146,152", width=5)


def banana():
    return (a.path("M40,70 Q60,220 210,190 Q228,184 218,172 Q110,180 78,62 Z", fill="yellow")
            + a.path("M40,70 L34,52 L52,50 L60,66", fill="brown", width=5)
            + a.path("M210,190 L226,190", width=8, stroke="brown"))


def book():
    return (a.path("M128,70 Q80,44 28,56 L28,206 Q80,194 128,220 Z", fill="blue")
            + a.path("M128,70 Q176,44 228,56 L228,206 Q176,194 128,220 Z", fill="skydeep")
            + a.path("M48,90 Q84,82 112,96 M48,120 Q84,112 112,126 M144,96 Q172,82 208,90 M144,126 Q172,112 208,120",
                     width=5, stroke="white"))


def cloud():
    puffs = [(88, 146, 46), (138, 112, 58), (186, 150, 42)]
    outline = "".join(a.circle(x, y, r, fill="white") for x, y, r in puffs) + a.rect(70, 150, 140, 44, 22, fill="white")
    # The fill again without outlines hides where the puffs overlap.
    inside = "".join(a.circle(x, y, r - 3, fill="white", stroke=None) for x, y, r in puffs)
    return outline + inside + a.rect(73, 153, 134, 38, 19, fill="white", stroke=None)


def boat():
    return (a.path("M26,160 L230,160 L196,214 L60,214 Z", fill="brown")
            + a.path("M128,40 L128,160", width=8)
            + a.polygon([(136, 48), (136, 146), (206, 146)], fill="white")
            + a.polygon([(120, 62), (120, 146), (66, 146)], fill="red")
            + a.path("M10,230 Q40,216 70,230 Q100,244 130,230 Q160,216 190,230 Q220,244 246,230", width=6,
                     stroke="blue"))


def heart():
    return (a.path("M128,220 C60,170 20,130 30,86 C40,46 92,36 128,80 C164,36 216,46 226,86 C236,130 196,170 "
                   "128,220 Z", fill="red")
            + a.ellipse(78, 92, 14, 22, fill="white", stroke=None, opacity=0.4))


def key():
    return (a.circle(76, 128, 46, fill="gold") + a.circle(76, 128, 18, fill="white")
            + a.path("M118,118 L232,118 L232,138 L214,138 L214,164 L196,164 L196,138 L178,138 L178,156 L160,156 "
                     "L160,138 L118,138 Z", fill="gold"))


def tomato():
    return (a.circle(128, 142, 86, fill="red")
            + a.polygon([(128, 52), (100, 74), (112, 62), (84, 58), (112, 50), (128, 34), (144, 50), (172, 58),
                         (144, 62), (156, 74)], fill="leaf", width=4)
            + a.ellipse(90, 120, 14, 24, fill="white", stroke=None, opacity=0.4))


def lemon():
    return (a.path("M24,128 Q40,120 48,108 Q80,50 150,58 Q204,64 224,108 Q230,120 240,128 Q230,136 224,148 "
                   "Q204,196 150,200 Q80,206 48,150 Q40,136 24,128 Z", fill="yellow")
            + a.path("M150,60 Q160,36 184,30", width=6, stroke="grass")
            + a.ellipse(104, 106, 24, 10, fill="white", stroke=None, opacity=0.45))


def butterfly():
    return (a.ellipse(84, 92, 52, 56, fill="purple") + a.ellipse(172, 92, 52, 56, fill="purple")
            + a.ellipse(92, 172, 38, 40, fill="pink") + a.ellipse(164, 172, 38, 40, fill="pink")
            + a.circle(84, 92, 16, fill="yellow", width=4) + a.circle(172, 92, 16, fill="yellow", width=4)
            + a.ellipse(128, 132, 14, 70, fill="ink")
            + a.path("M122,64 Q104,30 88,26 M134,64 Q152,30 168,26", width=5))


def umbrella():
    return (a.path("M20,130 Q128,-10 236,130 Q218,114 200,130 Q182,114 164,130 Q146,114 128,130 Q110,114 92,130 "
                   "Q74,114 56,130 Q38,114 20,130 Z", fill="skydeep")
            + a.path("M128,128 L128,210 Q128,236 106,236 Q86,236 86,214", width=9)
            + a.path("M128,36 L128,20", width=9))


def pencil():
    return a.group(
        a.rect(40, 104, 140, 48, 6, fill="yellow")
        + a.rect(28, 104, 24, 48, 6, fill="pink")
        + a.polygon([(180, 104), (228, 128), (180, 152)], fill="sand")
        + a.polygon([(212, 120), (228, 128), (212, 136)], fill="ink", width=3)
        + a.path("M60,120 L176,120 M60,136 L176,136", width=3, stroke="gold"),
        "rotate(-30 128 128)")


def sofa():
    return (a.rect(36, 82, 184, 82, 22, fill="green")
            + a.rect(16, 116, 46, 82, 18, fill="leaf") + a.rect(194, 116, 46, 82, 18, fill="leaf")
            + a.rect(56, 140, 144, 56, 10, fill="leaf")
            + a.path("M128,144 L128,194", width=4)
            + a.rect(34, 196, 16, 24, 4, fill="brown") + a.rect(206, 196, 16, 24, 4, fill="brown"))


PICTURES = {name: globals()[name] for name in WORDS}


# The pieces of the word games' boards.
def blank(w, h):
    m = a.OUTLINE / 2 + 2
    return a.rect(m, m, w - 2 * m, h - 2 * m, min(w, h) * 0.2, fill="white", stroke="skydeep", width=a.OUTLINE) + \
        a.path(f"M{a.num(w * 0.25)},{a.num(h * 0.8)} L{a.num(w * 0.75)},{a.num(h * 0.8)}", stroke="grey", width=6)


def tile(w, h):
    return a.button_base(w, h, a.c("sky"))


BOARD = {
    "letterblank": (blank, 78, 112),
    "syllableblank": (blank, 210, 110),
    "numberblank": (blank, 110, 110),
    "syllabletile": (tile, 210, 110),
}


def picture_jobs():
    jobs = []
    for name, draw in PICTURES.items():
        svg = a.document(PICTURE, PICTURE, draw())
        jobs.append((f"{OBJECTS}/{name}.svg", svg, f"{OBJECTS}/{name}.png", PICTURE, PICTURE))
    for name, (draw, w, h) in BOARD.items():
        jobs.append((f"{GAME_ART}/{name}.svg", a.document(w, h, draw(w, h)), f"{GAME_ART}/{name}.png", w, h))
    return jobs


def dictionary():
    table = {}
    for lang in LANGUAGES:
        words = {}
        for name, spelled in WORDS.items():
            syllables = spelled[lang]
            words["".join(syllables)] = {"syllables": syllables, "image": [f"{name}.png", SHOWN, SHOWN],
                                         "audio": f"{name}.mp3"}
        table[lang] = words
    return table


# The task each word game's scene speaks as it opens: short, since nothing
# waits for it, but a child hears it before the first drag.
TASKS = {
    "words_completeword.mp3": {
        "en": "Drag the missing letters into the word.", "es": "Arrastra las letras que faltan a la palabra.",
        "la": "Arrastra las letras que faltan a la palabra.", "de": "Zieh die fehlenden Buchstaben ins Wort.",
        "fr": "Glisse les lettres qui manquent dans le mot.", "it": "Trascina le lettere che mancano nella parola.",
        "pt": "Arrasta as letras que faltam para a palavra.", "ru": "Перетащи недостающие буквы в слово.",
        "ca": "Arrossega les lletres que falten a la paraula."},
    "words_syllables.mp3": {
        "en": "Build the word from its syllables.", "es": "Forma la palabra con sus sílabas.",
        "la": "Forma la palabra con sus sílabas.", "de": "Bau das Wort aus seinen Silben.",
        "fr": "Forme le mot avec ses syllabes.", "it": "Forma la parola con le sue sillabe.",
        "pt": "Forma a palavra com as suas sílabas.", "ru": "Собери слово из слогов.",
        "ca": "Forma la paraula amb les seves síl·labes."},
    "words_countsyllables.mp3": {
        "en": "How many syllables? Drag the number.", "es": "¿Cuántas sílabas? Arrastra el número.",
        "la": "¿Cuántas sílabas? Arrastra el número.", "de": "Wie viele Silben? Zieh die Zahl.",
        "fr": "Combien de syllabes ? Glisse le nombre.", "it": "Quante sillabe? Trascina il numero.",
        "pt": "Quantas sílabas? Arrasta o número.", "ru": "Сколько слогов? Перетащи число.",
        "ca": "Quantes síl·labes? Arrossega el número."},
}


def voice_table():
    lines = {f"{name}.mp3": {lang: "".join(spelled[lang]) for lang in LANGUAGES} for name, spelled in WORDS.items()}
    return {"about": "The words of the syllabic dictionary and the word games' tasks, spoken; written by make_words.py.",
            "folders": {SPEECH: lines, TASK_SPEECH: TASKS}}


def main(argv):
    jobs = picture_jobs()
    outputs = [DICTIONARY] + [out for _, _, out, _, _ in jobs]
    if "--list" in argv:
        print("\n".join(outputs))
        return 0
    a.write_json(os.path.join(ASSETS, DICTIONARY), dictionary())
    a.write_json(VOICES, voice_table())
    a.render_all(jobs, ART, ASSETS)
    print(f"make_words: {len(outputs)} files")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
