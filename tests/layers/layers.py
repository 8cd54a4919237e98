#!/usr/bin/env python3
"""The program's folders stand in layers: a folder uses only itself and the
folders on the layers below its own, never one beside it or above it. Checks
both the code (every #include "folder/...") and the build (every library that
a folder's targets link, as CMake has it), and names each include or link that
points elsewhere. It also keeps the plain C++ free of Qt: the folders whose
library links no Qt, and the PLAIN-FILEs, which lie in a library with Qt but
are built without Qt's precompiled headers (with their headers). None of them
may include a Qt header, or a header of the program's that is not plain C++.

Usage: layers.py SOURCE-DIR LIBRARY-LINKS [PLAIN-FILE...]   check the tree
       layers.py --self-test                                show that the check finds faults
"""
import pathlib
import re
import subprocess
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


def read_links(links_file):
    """LIBRARY-LINKS: one line per target, "FOLDER TARGET TYPE LINKED...", as
    CMake writes it when it generates the build."""
    targets = []
    for line in links_file.read_text().splitlines():
        folder, target, kind, *linked = line.split(" ")
        if folder in RANK:
            targets.append((folder, target, kind, " ".join(linked)))
    return targets


def units_without_qt(targets, plain_files):
    """The folders whose library links no Qt, and the plain files elsewhere
    without their suffix: a file of the tree ("dialogs/OptionsFile.h") is
    plain C++ when it lies in one of them or is one of them."""
    folders = [f for f, t, _, linked in targets if t == f"qk_{f}" and "Qt6::" not in linked]
    return folders + [f.rsplit(".", 1)[0] for f in plain_files]


def is_plain(path, plain):
    unit = path.rsplit(".", 1)[0]
    return any(unit == p or unit.startswith(p + "/") for p in plain)


def check_includes(root, plain):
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
                if qt and is_plain(name, plain):
                    faults.append(f"{name}:{number}: includes <{qt.group(1)}>, "
                                  f"but {name} is plain C++, without Qt")
                match = INCLUDE.match(line)
                if not match or "/" not in match.group(1):
                    continue
                used = match.group(1).split("/")[0]
                if (root / used).is_dir() and not may_use(top.name, used):
                    faults.append(f"{name}:{number}: includes \"{match.group(1)}\", "
                                  f"but {top.name}/ may use only {below(top.name)}")
                elif (root / used).is_dir() and is_plain(name, plain) and not is_plain(match.group(1), plain):
                    faults.append(f"{name}:{number}: includes \"{match.group(1)}\", which is not plain C++, "
                                  f"but {name} is")
    return faults


def check_links(targets):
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


def run_check(root, links, plain_files):
    """The check as ctest runs it, in a process of its own: its exit status
    and what it printed."""
    done = subprocess.run([sys.executable, __file__, str(root), str(links), *plain_files],
                          capture_output=True, text=True, check=False)
    return done.returncode, done.stdout.splitlines()


def self_test():
    """A tree with an include that reaches up, two folders that include each
    other, a plain C++ unit that uses Qt, a folder on no layer and a library
    that links up: each is named, and the check fails. The same tree without
    its faults passes."""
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
        plain = ["highscores/HighScoreFile.cpp", "highscores/HighScoreNames.cpp"]
        status, printed = run_check(root, links, plain)
        found = printed[:-1 - len(LAYERS)]
        for name in ["engine/Rules.h", "dialogs/Frame.h", "highscores/Table.h", "highscores/HighScoreNames.h",
                     "widgets/Knob.cpp", "tests/engine/RulesTest.cpp"]:
            (root / name).unlink()
        (root / "highscores/HighScoreFile.cpp").write_text('#include "files/IoError.h"\n')
        links.write_text("\n".join(f"{f} qk_{f} STATIC_LIBRARY Qt6::Widgets" for f in RANK if f != "files")
                         + "\nfiles qk_files STATIC_LIBRARY"
                         + "\nmainwindow quaderkaskade EXECUTABLE qk_mainwindow\n")
        clean_status, clean_printed = run_check(root, links, ["highscores/HighScoreFile.cpp"])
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
    if found != expected or status != 1:
        print(f"The check exited {status} and found:", *found, "instead of exiting 1 and finding:", *expected,
              sep="\n  ")
        return 1
    if clean_status != 0:
        print(f"The check exited {clean_status} on the tree without faults, having printed:", *clean_printed,
              sep="\n  ")
        return 1
    print(f"The check names all {len(expected)} faults of the sample tree and fails it, and passes the tree "
          "without them.")
    return 0


def check(root, links_file, plain_files):
    targets = read_links(links_file)
    return check_includes(root, units_without_qt(targets, plain_files)) + check_links(targets)


def main(argv):
    if argv[1:] == ["--self-test"]:
        return self_test()
    faults = check(pathlib.Path(argv[1]), pathlib.Path(argv[2]), argv[3:])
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
