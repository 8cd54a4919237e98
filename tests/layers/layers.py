#!/usr/bin/env python3
"""The program's folders stand in layers: a folder uses only itself and the
folders on the layers below its own, never one beside it or above it. Checks
both the code (every #include "folder/...") and the build (every library that
a folder's targets link, as CMake has it), and names each include or link that
points elsewhere. The units that are plain C++ share their folder's library
with Qt code, so it is checked here too that they include no Qt header, and
no header of the program's that is not plain C++ itself.

Usage: layers.py SOURCE-DIR LIBRARY-LINKS     check the tree
       layers.py --self-test                  show that the check finds faults
"""
import pathlib
import re
import sys
import tempfile

# Top first. Each line may use the lines below it.
LAYERS = [
    ["mainwindow"],                               # the main window, start-up
    ["highscores"],                               # the table's file, the game end, its dialogs
    ["dialogs"],                                  # the dialog look, the dialogs, the options file
    ["engine", "drawing", "desktop", "files"],    # the rules; pixels, letters; window system; file primitives
    ["assets"],                                   # the sprite sheet and the faces built into the program
]
# The units without Qt: whole folders, or files without their suffix.
QT_FREE = ["engine", "files", "desktop/WindowSystem", "dialogs/OptionsFile", "highscores/EndGame",
           "highscores/HighScoreFile", "highscores/HighScoreNames", "highscores/Windows1252"]
RANK = {folder: len(LAYERS) - i for i, line in enumerate(LAYERS) for folder in line}
# Folders that hold no code of the program.
NOT_CODE = {"tests", "scripts", "packaging", "data", "docs", "build"}
SOURCE_SUFFIXES = {".h", ".hpp", ".c", ".cpp"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')
QT_INCLUDE = re.compile(r"^\s*#\s*include\s*<((?:Q|qpa/)[^>]*)>")


def may_use(folder, other):
    return folder == other or (other in RANK and RANK[other] < RANK[folder])


def below(folder):
    return ", ".join(sorted(f for f in RANK if RANK[f] < RANK[folder])) or "nothing"


def qt_free(path):
    """Whether the unit of a path relative to the tree ("dialogs/Options.h") is without Qt."""
    unit = path.rsplit(".", 1)[0]
    return any(unit == free or unit.startswith(free + "/") for free in QT_FREE)


def check_includes(root):
    faults = []
    for top in sorted(p for p in root.iterdir() if p.is_dir()):
        if top.name.startswith(".") or top.name in NOT_CODE or top.name.startswith("build"):
            continue
        sources = sorted(p for p in top.rglob("*") if p.suffix in SOURCE_SUFFIXES)
        if not sources:
            continue
        if top.name not in RANK:
            faults.append(f"{top.name}/: a folder of code on no layer (add it to LAYERS)")
            continue
        for source in sources:
            name = source.relative_to(root).as_posix()
            for number, line in enumerate(source.read_text(errors="replace").splitlines(), 1):
                qt = QT_INCLUDE.match(line)
                if qt and qt_free(name):
                    faults.append(f"{name}:{number}: includes <{qt.group(1)}>, "
                                  f"but {name} is plain C++, without Qt")
                match = INCLUDE.match(line)
                if not match or "/" not in match.group(1):
                    continue
                used = match.group(1).split("/")[0]
                if (root / used).is_dir() and not may_use(top.name, used):
                    faults.append(f"{name}:{number}: includes \"{match.group(1)}\", "
                                  f"but {top.name}/ may use only {below(top.name)}")
                elif (root / used).is_dir() and qt_free(name) and not qt_free(match.group(1)):
                    faults.append(f"{name}:{number}: includes \"{match.group(1)}\", which is not plain C++, "
                                  f"but {name} is")
    return faults


def check_links(links_file):
    """LIBRARY-LINKS: one line per target, "FOLDER TARGET TYPE LINKED...", as
    CMake writes it when it generates the build."""
    targets = []
    for line in links_file.read_text().splitlines():
        folder, target, kind, *linked = line.split(" ")
        if folder in RANK:
            targets.append((folder, target, kind, " ".join(linked)))
    faults = []
    library_folder = {}
    for folder in RANK:
        libraries = [t for f, t, k, _ in targets if f == folder and k == "STATIC_LIBRARY"]
        if libraries != [f"qk_{folder}"]:
            faults.append(f"{folder}/: builds the libraries {libraries or 'none'}, "
                          f"not the one library qk_{folder}")
        for library in libraries:
            library_folder[library] = folder
    for folder, target, _, linked in targets:
        for library in sorted(set(re.findall(r"\bqk_\w+", linked))):
            used = library_folder.get(library)
            if used is not None and not may_use(folder, used):
                faults.append(f"{folder}/CMakeLists.txt: {target} links {library}, "
                              f"but {folder}/ may use only {below(folder)}")
    return faults


def self_test():
    """A tree with an include that reaches up, two folders that include each
    other, a plain C++ unit that uses Qt, a folder on no layer and a library
    that links up: each is named."""
    with tempfile.TemporaryDirectory() as tmp:
        root = pathlib.Path(tmp)
        files = {
            "engine/Rules.h": '#include "engine/State.h"\n#include "mainwindow/Unit1.h"\n',
            "dialogs/Frame.h": '#include "highscores/Table.h"\n',
            "highscores/Table.h": '#include "dialogs/Frame.h"\n#include <vector>\n#include "generated.h"\n',
            "highscores/HighScoreFile.cpp": '#include "files/IoError.h"\n#include "highscores/Table.h"\n',
            "highscores/HighScoreNames.h": '#include <string>\n#include <QString>\n',
            "widgets/Knob.cpp": '#include "files/IoError.h"\n',
            "tests/engine/RulesTest.cpp": '#include "mainwindow/Unit1.h"\n',
            "mainwindow/Unit1.h": "",
            "files/IoError.h": "",
        }
        for name, text in files.items():
            (root / name).parent.mkdir(parents=True, exist_ok=True)
            (root / name).write_text(text)
        links = root / "links.txt"
        links.write_text("\n".join(f"{f} qk_{f} STATIC_LIBRARY Qt6::Widgets" for f in RANK if f != "files")
                         + "\nfiles qk_files STATIC_LIBRARY qk_engine"
                         + "\nfiles qk_paths STATIC_LIBRARY"
                         + "\nmainwindow quaderkaskade EXECUTABLE qk_mainwindow\n")
        found = check_includes(root) + check_links(links)
    expected = [
        "dialogs/Frame.h:1: includes \"highscores/Table.h\", but dialogs/ may use only "
        "assets, desktop, drawing, engine, files",
        "engine/Rules.h:2: includes \"mainwindow/Unit1.h\", but engine/ may use only assets",
        "highscores/HighScoreFile.cpp:2: includes \"highscores/Table.h\", which is not plain C++, "
        "but highscores/HighScoreFile.cpp is",
        "highscores/HighScoreNames.h:2: includes <QString>, but highscores/HighScoreNames.h is plain C++, "
        "without Qt",
        "widgets/: a folder of code on no layer (add it to LAYERS)",
        "files/: builds the libraries ['qk_files', 'qk_paths'], not the one library qk_files",
        "files/CMakeLists.txt: qk_files links qk_engine, but files/ may use only assets",
    ]
    if found != expected:
        print("The check found:", *found, "instead of:", *expected, sep="\n  ")
        return 1
    print(f"The check names all {len(expected)} faults of the sample tree.")
    return 0


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    faults = check_includes(pathlib.Path(argv[1])) + check_links(pathlib.Path(argv[2]))
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} faults against the layers (top first):",
              *("  " + ", ".join(line) for line in LAYERS), sep="\n")
        return 1
    print("Every include and every link points down:", " > ".join(" ".join(line) for line in LAYERS))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
