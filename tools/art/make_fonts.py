#!/usr/bin/env python3
"""Fonts: bundles the Latin Noto Sans faces and writes the font table of the 20 languages.

The Latin, Greek and Cyrillic face (Noto Sans Regular and Bold) ships in assets/Fonts so the
game always has text. Arabic, Devanagari, Thai and the CJK faces are large; the game finds
them by path at start-up from Debian's fonts-noto-core and fonts-noto-cjk, and falls back to
the bundled face when a path is missing.
"""
import json
import os
import shutil

from artlib import ASSETS, HERE, write_text

OUT = os.path.join(ASSETS, "Fonts")
NOTO = "/usr/share/fonts/truetype/noto"
CJK = "/usr/share/fonts/opentype/noto"


def system(family, face=0, ext="ttf", folder=NOTO):
    return {"regular": f"{folder}/{family}-Regular.{ext}", "bold": f"{folder}/{family}-Bold.{ext}",
            "face": face}


BUNDLED = {"regular": "Fonts/NotoSans-Regular.ttf", "bold": "Fonts/NotoSans-Bold.ttf", "face": 0}

# LocalizationManager.Languages, by name, in enumeration order.
LATIN = ["English", "Danish", "Dutch", "Finnish", "French", "German", "Indonesian", "Italian",
         "PortugueseBR", "PortuguesePT", "Russian", "Spanish", "Turkish", "Vietnamese"]
LANGUAGES = ["English", "Arabic", "Chinese", "Danish", "Dutch", "Finnish", "French", "German",
             "Hindi", "Indonesian", "Italian", "Japanese", "Korean", "PortugueseBR",
             "PortuguesePT", "Russian", "Spanish", "Thai", "Turkish", "Vietnamese"]
SYSTEM = {
    "Arabic": system("NotoSansArabic"),
    "Hindi": system("NotoSansDevanagari"),
    "Thai": system("NotoSansThai"),
    # One collection holds every CJK face: 0 Japanese, 1 Korean, 2 Simplified Chinese.
    "Japanese": system("NotoSansCJK", 0, "ttc", CJK),
    "Korean": system("NotoSansCJK", 1, "ttc", CJK),
    "Chinese": system("NotoSansCJK", 2, "ttc", CJK),
}


def main():
    os.makedirs(OUT, exist_ok=True)
    for style in ("Regular", "Bold"):
        shutil.copyfile(f"{NOTO}/NotoSans-{style}.ttf", os.path.join(OUT, f"NotoSans-{style}.ttf"))
    shutil.copyfile(os.path.join(HERE, "licences", "OFL.txt"), os.path.join(OUT, "OFL.txt"))
    table = {"bundled": BUNDLED, "languages": {}}
    for lang in LANGUAGES:
        if lang in LATIN:
            table["languages"][lang] = {"bundled": True}
        else:
            entry = dict(SYSTEM[lang])
            for key in ("regular", "bold"):
                if not os.path.exists(entry[key]):
                    print(f"warning: {entry[key]} is not installed here")
            table["languages"][lang] = entry
    write_text(os.path.join(OUT, "FontTable.json"), json.dumps(table, indent=2) + "\n")
    lines = [
        "# Fonts", "",
        "Made by `tools/art/make_fonts.py` (run `tools/art/make_all.sh`).", "",
        "| File | What it is |", "|---|---|",
        "| `NotoSans-Regular.ttf` | Noto Sans Regular (Latin, Greek, Cyrillic): body, captions |",
        "| `NotoSans-Bold.ttf` | Noto Sans Bold: titles, buttons, numbers |",
        "| `OFL.txt` | the SIL Open Font License 1.1 of the Noto fonts |",
        "| `FontTable.json` | which font each of the 20 languages uses |", "",
        "`FontTable.json`: `bundled` names the faces shipped here (paths under assets/). Each",
        "language of `LocalizationManager.Languages` either uses them (`\"bundled\": true`; every",
        "Latin-script language and Russian) or names system font files by absolute path with the",
        "face index inside a collection (`face`): Noto Sans Arabic, Devanagari (Hindi), Thai, and",
        "Noto Sans CJK (face 0 Japanese, 1 Korean, 2 Simplified Chinese) from Debian's",
        "fonts-noto-core and fonts-noto-cjk. When such a file is missing, the game logs it and",
        "uses the bundled face; a phone build bundles those files beside these.", "",
        "The fonts are copies of Debian's fonts-noto-core 20201225 files, unmodified.", "",
    ]
    write_text(os.path.join(OUT, "README.md"), "\n".join(lines))
    print("Fonts: 2 bundled faces, table of", len(LANGUAGES), "languages")


if __name__ == "__main__":
    main()
