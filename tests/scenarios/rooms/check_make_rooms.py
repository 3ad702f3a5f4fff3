#!/usr/bin/env python3
"""Checks the rooms generator on small lists: what it refuses, naming the
fault, and that every grid it lays out keeps the pictures on a 16:9 screen
and large enough for a child's finger. Writes nothing."""
import json
import os
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "..", "tools", "content"))
import make_rooms  # noqa: E402

PICTURED = "zendra_drag1_1"  # a game whose picture exists


def refusal(rooms):
    """The generator's message for a rooms table, or None when it takes it."""
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "rooms.json")
        with open(path, "w", encoding="utf-8") as f:
            f.write(rooms if isinstance(rooms, str) else json.dumps({"rooms": rooms}))
        make_rooms.ROOMS_FILE = path
        try:
            make_rooms.checked_rooms()
        except SystemExit as e:
            return str(e)
    return None


def main():
    faults = []
    cases = [
        ("a game without its picture", [{"id": "zendra_room_words", "games": [PICTURED, "zendra_nopicture"]}],
         "zendra_nopicture"),
        ("a game listed twice", [{"id": "zendra_room_words", "games": [PICTURED, PICTURED]}], "twice"),
        ("an unknown room", [{"id": "zendra_room_cooking", "games": [PICTURED]}], "zendra_room_cooking"),
        ("games that are not a list", [{"id": "zendra_room_words", "games": PICTURED}], "not a list"),
        ("too many games", [{"id": "zendra_room_words", "games": [f"zendra_game{n}" for n in range(25)]}],
         "at most 24"),
        ("no rooms at all", [], "no list of rooms"),
        ("a file that is not JSON", "{", "cannot read"),
        ("a good room", [{"id": "zendra_room_words", "games": [PICTURED]}], ""),
    ]
    for what, rooms, expected in cases:
        message = refusal(rooms)
        if expected == "":
            if message is not None:
                faults.append(f"{what}: refused with {message!r}")
        elif message is None:
            faults.append(f"{what}: taken")
        elif expected and expected not in message:
            faults.append(f"{what}: the message {message!r} does not name {expected!r}")
    x0, y0, w, h = make_rooms.GRID
    for count in range(0, make_rooms.MAX_GAMES + 1):
        spots, scale = make_rooms.places(count)
        half = make_rooms.PICTURE * scale / 2
        if len(spots) != count:
            faults.append(f"{count} games: {len(spots)} places")
        if count and scale * make_rooms.PICTURE < 125:
            faults.append(f"{count} games: pictures of {scale * make_rooms.PICTURE:.0f} units, too small")
        for x, y in spots:
            if x - half < x0 or x + half > x0 + w or y - half < y0 or y + half > y0 + h:
                faults.append(f"{count} games: a picture at {x:.0f}, {y:.0f} leaves the grid")
                break
        if len({(round(x), round(y)) for x, y in spots}) != len(spots):
            faults.append(f"{count} games: two pictures on one place")
    if faults:
        print("\n".join(faults))
        return 1
    print("make_rooms: refusals and grids as they should be")
    return 0


if __name__ == "__main__":
    sys.exit(main())
