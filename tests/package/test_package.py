#!/usr/bin/env python3
"""The Debian package: scripts/package.sh refuses bad arguments without
writing anything, and builds torvel_VERSION_ARCH.deb, the same bytes each
time, holding the `cmake --install` tree in Debian's places (programs in
/usr/games, the manual page compressed, copyright and changelog in
/usr/share/doc/torvel), root-owned; its control fields carry the project's
version, section games and a dependency on the package of every shared
library the programs link; its programs are stripped, hardened and play
game1 exactly as the log records it; lintian finds no errors or warnings;
`appstreamcli validate --no-net` accepts its metainfo, which names the menu
entry, the release the changelog dates and the licence the copyright file
gives."""

import argparse
import datetime
import gzip
import os
import re
import shutil
import subprocess
import sys
import xml.etree.ElementTree as ElementTree

SKIP = 77
TOOLS = ["dpkg-deb", "dpkg-shlibdeps", "dpkg-gencontrol", "dpkg-parsechangelog",
         "dpkg-architecture", "readelf", "ldd", "lintian", "appstreamcli", "xdg-mime",
         "update-mime-database", "update-desktop-database", "gio"]
COPYRIGHT_FORMAT = "https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/"
# The sentences the Hershey fonts' licence asks to travel with the font data.
HERSHEY_ACKNOWLEDGEMENTS = [
    "The Hershey Fonts were originally created by Dr. A. V. Hershey while working at the U. S. "
    "National Bureau of Standards.",
    "The format of the Font data in this distribution was originally created by James Hurt "
    "Cognition, Inc. 900 Technology Park Drive Billerica, MA 01821 (mit-eddie!ci-dandelion!hurt)",
]


class Failure(Exception):
    pass


def run(cmd, timeout=60, **kw):
    try:
        return subprocess.run(cmd, capture_output=True, timeout=timeout, **kw)
    except subprocess.TimeoutExpired:
        raise Failure(f"{cmd[0]} did not finish within {timeout} s")


def text(data):
    return data.decode(errors="replace")


def checked(cmd, **kw):
    done = run(cmd, **kw)
    if done.returncode != 0:
        raise Failure(f"{' '.join(cmd)} failed with code {done.returncode}:\n{text(done.stderr)}")
    return text(done.stdout)


def tree_of(root):
    """tree_of lists every file and link under root by its relative path."""
    return sorted(os.path.relpath(os.path.join(d, f), root) for d, _, files in os.walk(root) for f in files)


def check_bad_arguments(args, work):
    """Bad arguments: a message on standard error, a non-zero status, and
    nothing written; an OUTPUT_DIR that is a file stays as it was."""
    script = os.path.join(args.source_dir, "scripts/package.sh")
    folder = os.path.join(work, "bad")
    os.makedirs(folder)
    plain_file = os.path.join(folder, "a-file")
    with open(plain_file, "w") as f:
        f.write("kept\n")
    cases = [
        (["--frobnicate"], 2, "unknown option"),
        ([os.path.join(folder, "one"), os.path.join(folder, "two")], 2, "one OUTPUT_DIR at most"),
        ([plain_file], 1, "is not a folder"),
        ([os.path.join(folder, "with blank")], 1, "has a blank in its path"),
    ]
    for arguments, status, message in cases:
        done = run([script] + arguments, cwd=folder)
        if done.returncode != status or message not in text(done.stderr):
            raise Failure(f"package.sh {arguments} gave code {done.returncode} and "
                          f"{text(done.stderr)!r}, wanted code {status} and {message!r}")
        with open(plain_file) as f:
            kept = f.read()
        if os.listdir(folder) != ["a-file"] or kept != "kept\n":
            raise Failure(f"package.sh {arguments} left {os.listdir(folder)} behind, a-file holding {kept!r}")
    print(f"bad arguments refused without writing anything: {[c[0] for c in cases]}")


def build_package(args, out, arch):
    done = run([os.path.join(args.source_dir, "scripts/package.sh"), out], timeout=600)
    if done.returncode != 0:
        raise Failure(f"package.sh failed with code {done.returncode}:\n{text(done.stderr)[-3000:]}")
    name = f"torvel_{args.version}_{arch}.deb"
    deb = os.path.join(out, name)
    if text(done.stdout).splitlines()[-1:] != [deb] or os.listdir(out) != [name]:
        raise Failure(f"package.sh printed {text(done.stdout).splitlines()[-1:]} and left "
                      f"{os.listdir(out)} in its folder, wanted {name} alone")
    return deb


def build_twice(args, work, arch):
    """build_twice builds the package in two folders: the same sources give
    the same bytes, whatever the folder the build ran in."""
    first, second = (build_package(args, os.path.join(work, name), arch) for name in ("out", "again"))
    with open(first, "rb") as a, open(second, "rb") as b:
        if a.read() != b.read():
            raise Failure(f"two builds of the same sources differ: {first} and {second}")
    print(f"built {os.path.basename(first)}, {os.path.getsize(first)} bytes, twice alike")
    return first


def expected_contents(app_id):
    """expected_contents maps each path in the package to its kind and mode."""
    return {
        "usr/games/torvel": "-rwxr-xr-x",
        "usr/games/torvel-headless": "-rwxr-xr-x",
        f"usr/share/applications/{app_id}.desktop": "-rw-r--r--",
        "usr/share/doc/torvel/changelog.gz": "-rw-r--r--",
        "usr/share/doc/torvel/copyright": "-rw-r--r--",
        "usr/share/doc/torvel/fairy-stockfish-torvel.ini": "-rw-r--r--",
        "usr/share/icons/hicolor/128x128/apps/torvel.png": "-rw-r--r--",
        "usr/share/man/man6/torvel-headless.6.gz": "lrwxrwxrwx -> torvel.6.gz",
        "usr/share/man/man6/torvel.6.gz": "-rw-r--r--",
        f"usr/share/metainfo/{app_id}.metainfo.xml": "-rw-r--r--",
        f"usr/share/mime/packages/{app_id}.xml": "-rw-r--r--",
    }


def check_contents(args, deb, root, work):
    listing = checked(["dpkg-deb", "--contents", deb])
    found, folders = {}, set()
    for line in listing.splitlines():
        mode, owner, _, _, _, name = line.split(None, 5)
        path, arrow, target = name.partition(" -> ")
        path = path.removeprefix("./").rstrip("/")
        if owner != "root/root":
            raise Failure(f"{path} belongs to {owner}, not root/root")
        if mode.startswith("d"):
            if mode != "drwxr-xr-x":
                raise Failure(f"the folder {path} has mode {mode}")
            folders.add(path)
        else:
            found[path] = mode + (f" -> {target}" if arrow else "")
    expected = expected_contents(args.app_id)
    if found != expected:
        raise Failure(f"the package holds {found}\nexpected exactly {expected}")
    parents = {"/".join(p.split("/")[:i]) for p in expected for i in range(p.count("/") + 1)}
    if folders != parents:
        raise Failure(f"the package's folders are {sorted(folders)}, wanted {sorted(parents)}")

    # The same tree as `cmake --install`: each installed file in its Debian place, the same bytes.
    prefix = os.path.join(work, "cmake-install")
    checked([args.cmake, "--install", args.build_dir, "--prefix", prefix])
    installed = tree_of(prefix)
    placed = {re.sub(r"^bin/", "games/", re.sub(r"(\.6)$", r"\1.gz", p)): p for p in installed}
    packaged = {p[len("usr/"):] for p in expected
                if p not in ("usr/share/doc/torvel/changelog.gz", "usr/share/doc/torvel/copyright")}
    if set(placed) != packaged:
        raise Failure(f"cmake --install puts {installed}, which in Debian's places are "
                      f"{sorted(placed)}, but the package holds {sorted(packaged)}")
    for package_path, install_path in placed.items():
        if package_path.startswith("games/") or os.path.islink(os.path.join(prefix, install_path)):
            continue
        with open(os.path.join(root, "usr", package_path), "rb") as f:
            data = f.read()
        if package_path.endswith(".gz"):
            data = gzip.decompress(data)
        with open(os.path.join(prefix, install_path), "rb") as f:
            if f.read() != data:
                raise Failure(f"usr/{package_path} differs from what cmake --install puts in {install_path}")
    print(f"contents: exactly {len(expected)} files and links in {len(parents)} folders, root-owned; "
          "the cmake --install tree with its programs in /usr/games and its manual page compressed")


def check_control(args, deb, root, arch):
    control = checked(["dpkg-deb", "--field", deb])
    fields, last = {}, None
    for line in control.splitlines():
        if line.startswith(" ") and last:
            fields[last] += "\n" + line
        else:
            last, _, value = line.partition(":")
            fields[last] = value.strip()
    wanted = {"Package": "torvel", "Version": args.version, "Architecture": arch,
              "Section": "games", "Priority": "optional"}
    wrong = {k: fields.get(k) for k, v in wanted.items() if fields.get(k) != v}
    if wrong:
        raise Failure(f"control fields {wrong}, wanted {wanted}")
    if not re.fullmatch(r"[^<>@]+ <[^<>@\s]+@[^<>@\s]+\.[a-z]+>", fields.get("Maintainer", "")):
        raise Failure(f"Maintainer {fields.get('Maintainer')!r} is not 'Name <address>'")
    description = fields.get("Description", "")
    synopsis, *long_lines = description.split("\n")
    if not synopsis or len(synopsis) > 80 or len(long_lines) < 3 or "torvel-headless" not in description:
        raise Failure(f"the description needs a synopsis of at most 80 characters and a long "
                      f"description naming both programs:\n{fields.get('Description')}")

    # Each library the programs link comes from a package the Depends line names, with a version.
    owners = {}
    for program in ("torvel", "torvel-headless"):
        path = os.path.join(root, "usr/games", program)
        dynamic = checked(["readelf", "--dynamic", "--wide", path])
        for library in re.findall(r"\(NEEDED\)\s+Shared library: \[([^\]]+)\]", dynamic):
            owners[library] = owner_of(library, path)
    depends = {}
    for item in fields.get("Depends", "").split(","):
        match = re.fullmatch(r"\s*([a-z0-9][a-z0-9+.-]+) \(>= [^)]+\)\s*", item)
        if not match:
            raise Failure(f"the dependency {item!r} is not 'package (>= version)'")
        depends[match.group(1)] = item.strip()
    if set(depends) != set(owners.values()) or "libsdl2-2.0-0" not in depends:
        raise Failure(f"Depends: {fields.get('Depends')}\nbut the programs link {owners}")
    print(f"control: torvel {args.version} {arch}, section games; Depends: {fields['Depends']} "
          f"(the packages of {', '.join(sorted(owners))})")


def owner_of(library, program):
    """owner_of names the installed package that holds the shared library the
    dynamic linker loads for the program under this name."""
    loaded = re.search(rf"^\s+{re.escape(library)} => (\S+) ", checked(["ldd", program]), re.M)
    if not loaded:
        raise Failure(f"ldd does not find {library} for {program}")
    # Debian's merged /usr: dpkg may know the file under either name.
    path = loaded.group(1)
    for name in (path, re.sub(r"^/usr/", "/", path), "/usr" + path):
        done = run(["dpkg-query", "--search", name])
        if done.returncode == 0:
            return text(done.stdout).split(":")[0]
    raise Failure(f"no installed package holds {path}, which {program} loads as {library}")


def check_programs(args, root):
    games = os.path.join(root, "usr/games")
    for program in ("torvel", "torvel-headless"):
        path = os.path.join(games, program)
        sections = checked(["readelf", "--section-headers", "--wide", path])
        kept = [s for s in (".symtab", ".debug_info", ".comment") if f" {s} " in sections]
        if kept:
            raise Failure(f"usr/games/{program} is not stripped: it keeps {kept}")
        segments = checked(["readelf", "--program-headers", "--dynamic", "--wide", path])
        bind_now = re.search(r"\(FLAGS\)\s+BIND_NOW|\(FLAGS_1\)\s+Flags: NOW", segments)
        if "GNU_RELRO" not in segments or not bind_now:
            raise Failure(f"usr/games/{program} is linked without full RELRO (-z relro -z now)")
    done = run([os.path.join(games, "torvel"), "--version"])
    if done.returncode != 0 or text(done.stdout) != f"torvel {args.version}\n":
        raise Failure(f"the packaged torvel --version gave code {done.returncode} and {text(done.stdout)!r}")
    data = os.path.join(args.source_dir, "tests/data")
    done = run([os.path.join(games, "torvel-headless"), os.path.join(data, "game1.script")])
    with open(os.path.join(data, "game1.log")) as f:
        expected = f.read()
    if done.returncode != 0 or text(done.stdout) != expected:
        got, want = text(done.stdout).splitlines(), expected.splitlines()
        first = next((i for i, (a, b) in enumerate(zip(got, want)) if a != b), min(len(got), len(want)))
        raise Failure(f"the packaged torvel-headless plays game1.script differently (code "
                      f"{done.returncode}), first at line {first + 1} of game1.log")
    print(f"programs: stripped, full RELRO; torvel {args.version}; game1.script gives game1.log exactly")


def check_lintian(deb):
    done = run(["lintian", "--display-info", "--pedantic", "--no-tag-display-limit", deb], timeout=300)
    tags = [line for line in text(done.stdout).splitlines() if re.match(r"[EWIPX]: ", line)]
    bad = [t for t in tags if t[0] in "EW"]
    if done.returncode != 0 or bad:
        raise Failure(f"lintian (code {done.returncode}) reports:\n" + "\n".join(bad or tags) +
                      text(done.stderr))
    print("lintian: no errors, no warnings" + ("; " + "; ".join(tags) if tags else ", no notes"))


def check_metainfo_and_documents(args, root, work):
    metainfo = os.path.join(root, f"usr/share/metainfo/{args.app_id}.metainfo.xml")
    # appstreamcli passes a file with informational notes too; none are wanted here.
    done = run(["appstreamcli", "validate", "--no-net", "--explain", metainfo])
    if done.returncode != 0 or re.search(r"^[EWI]: ", text(done.stdout), re.M):
        raise Failure(f"appstreamcli validate --no-net (code {done.returncode}):\n"
                      f"{text(done.stdout)}{text(done.stderr)}")
    component = ElementTree.parse(metainfo).getroot()

    def one(path):
        found = component.findall(path)
        if len(found) != 1:
            raise Failure(f"the metainfo has {len(found)} {path}, not one")
        return found[0]

    with open(os.path.join(root, f"usr/share/applications/{args.app_id}.desktop")) as f:
        # The entry's own group, before its actions' groups.
        main_group = f.read().split("\n[Desktop Action ", 1)[0]
        entry = dict(line.split("=", 1) for line in main_group.splitlines() if "=" in line)
    launchable = one("launchable")
    release = one("releases/release")
    image = one("screenshots/screenshot/image")
    found = {
        "component type": component.get("type"), "id": one("id").text,
        "name": one("name").text, "summary": one("summary").text,
        "launchable": (launchable.get("type"), launchable.text),
        "content rating": one("content_rating").get("type"),
        "release version": release.get("version"),
    }
    wanted = {
        "component type": "desktop-application", "id": args.app_id,
        "name": entry.get("Name"), "summary": entry.get("Comment"),
        "launchable": ("desktop-id", f"{args.app_id}.desktop"),
        "content rating": "oars-1.1", "release version": args.version,
    }
    wrong = {k: (v, wanted[k]) for k, v in found.items() if v != wanted[k]}
    if wrong or not image.text.startswith("https://") or not image.text.endswith(".png"):
        raise Failure(f"metainfo (found, wanted): {wrong}; screenshot {image.text!r}")

    # The changelog dates the release the metainfo names.
    changelog = os.path.join(work, "changelog")
    with gzip.open(os.path.join(root, "usr/share/doc/torvel/changelog.gz")) as f:
        data = f.read()
    with open(changelog, "wb") as f:
        f.write(data)
    version = checked(["dpkg-parsechangelog", "-l", changelog, "-SVersion"]).strip()
    timestamp = int(checked(["dpkg-parsechangelog", "-l", changelog, "-STimestamp"]))
    date = datetime.datetime.fromtimestamp(timestamp, datetime.timezone.utc).date().isoformat()
    if (version, date) != (args.version, release.get("date")):
        raise Failure(f"the changelog's entry is {version} of {date}, the metainfo's release "
                      f"{args.version} of {release.get('date')}")

    # The copyright file: the project's licence as the metainfo gives it, and
    # the Hershey fonts' terms with the acknowledgements they ask for.
    with open(os.path.join(root, "usr/share/doc/torvel/copyright")) as f:
        paragraphs = [p for p in f.read().split("\n\n") if p.strip()]
    project_license = one("project_license").text
    licences = {}
    for paragraph in paragraphs:
        first, _, body = paragraph.partition("\n")
        if first.startswith("License: "):
            licences[first[len("License: "):]] = " ".join(body.replace("\n .", "").split())
    files = {re.search(r"^Files: (.*)$", p, re.M).group(1): re.search(r"^License: (.*)$", p, re.M).group(1)
             for p in paragraphs if p.startswith("Files: ")}
    machine_readable = paragraphs[0].startswith(f"Format: {COPYRIGHT_FORMAT}\n")
    if not machine_readable or files.get("*") != project_license or set(files.values()) != set(licences) \
            or not all(licences.values()):
        raise Failure(f"the copyright file gives {files} with licence texts for {sorted(licences)}; "
                      f"the metainfo's licence is {project_license}")
    missing = [s for s in HERSHEY_ACKNOWLEDGEMENTS if s not in licences.get("hershey-license", "")]
    if missing:
        raise Failure(f"the copyright file's Hershey licence lacks {missing}")
    print(f"metainfo: appstreamcli validate --no-net accepts it; id {args.app_id}, launches "
          f"{launchable.text}, release {args.version} of {release.get('date')} as in the changelog, "
          f"licence {project_license} as in the copyright file, which carries the Hershey fonts' terms")


def check_file_type(args, root, work):
    """A game file is of the package's type, and the menu entry opens it: the
    package's files as a desktop sees them once installed (the databases its
    triggers make, made here in the extracted tree), asked through xdg-mime."""
    share = os.path.join(root, "usr/share")
    types = os.path.join(share, f"mime/packages/{args.app_id}.xml")
    try:
        ElementTree.parse(types)  # update-mime-database skips a file it cannot read, and succeeds
    except ElementTree.ParseError as error:
        raise Failure(f"{types} is no XML: {error}")
    checked(["update-mime-database", os.path.join(share, "mime")])
    checked(["update-desktop-database", os.path.join(share, "applications")])
    game = os.path.join(work, "x.torvel")
    with open(game, "w") as f:
        f.write("# Torvel: the keys of one game. torvel-headless FILE replays it;\n"
                "# torvel --continue FILE goes on with it.\nenter\n")
    home = os.path.join(work, "home")
    os.makedirs(home, exist_ok=True)
    env = dict(os.environ, XDG_DATA_DIRS=share, XDG_DATA_HOME=os.path.join(home, "data"),
               XDG_CONFIG_HOME=os.path.join(home, "config"), HOME=home,
               XDG_CURRENT_DESKTOP="GNOME")  # xdg-mime then asks gio, which reads the database
    filetype = text(run(["xdg-mime", "query", "filetype", game], env=env).stdout).strip()
    default = text(run(["xdg-mime", "query", "default", "application/x-torvel"],
                       env=env).stdout).strip()
    if filetype != "application/x-torvel" or default != f"{args.app_id}.desktop":
        raise Failure(f"xdg-mime gives the game file the type {filetype!r}, opened by "
                      f"{default!r}: wanted application/x-torvel, opened by {args.app_id}.desktop")
    print(f"installed: x.torvel is {filetype}, opened by {default}")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--source-dir", required=True)
    parser.add_argument("--cmake", required=True)
    parser.add_argument("--build-dir", required=True)
    parser.add_argument("--version", required=True)
    parser.add_argument("--app-id", required=True)
    parser.add_argument("--work-dir", required=True)
    args = parser.parse_args()
    missing = [t for t in TOOLS if shutil.which(t) is None]
    if missing:
        print(f"SKIPPED: {', '.join(missing)} not installed (scripts/install-deps.sh --test)")
        return SKIP
    shutil.rmtree(args.work_dir, ignore_errors=True)
    os.makedirs(args.work_dir)
    try:
        arch = checked(["dpkg-architecture", "-qDEB_HOST_ARCH"]).strip()
        check_bad_arguments(args, args.work_dir)
        deb = build_twice(args, args.work_dir, arch)
        root = os.path.join(args.work_dir, "root")
        checked(["dpkg-deb", "--extract", deb, root])
        check_contents(args, deb, root, args.work_dir)
        check_control(args, deb, root, arch)
        check_programs(args, root)
        check_lintian(deb)
        check_metainfo_and_documents(args, root, args.work_dir)
        check_file_type(args, root, args.work_dir)
    except Failure as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
