#!/usr/bin/env python3
"""Splits the application's objects between the executable and its online module.

The objects that reach Qt Network, directly or through another such object,
are linked into the module alone; everything else stays with the executable,
which exports its symbols so the module can use them. Three steps of the build:

  objects --candidates FILE --network LIB --out RSP
      FILE lists every object of the application's libraries, one per line;
      RSP gets those that reach LIB (Qt Network), for the module's link.
  imports --candidates FILE --objects RSP --module MOD --out SCRIPT
      SCRIPT (a linker script of EXTERN lines) names each symbol MOD leaves
      undefined that an object outside RSP defines, so the executable's link
      takes that object in even where the executable itself does not use it.
  check --executable EXE --network LIB
      Fails, naming the symbols, when EXE would load LIB at start.
"""
import argparse
import subprocess
import sys

STRONG = set("TDBRG")


def symbols(paths, *flags):
    """(path, type, name) for each symbol nm lists in paths."""
    out = subprocess.run(["nm", "-A", "-P", *flags, *paths], check=True, capture_output=True, text=True).stdout
    for line in out.splitlines():
        where, _, rest = line.partition(": ")
        fields = rest.split()
        if len(fields) >= 2:
            # A shared object's names carry their version ("name@@Qt_6").
            yield where, fields[1], fields[0].split("@")[0]


def exported(library):
    return {name for _, kind, name in symbols([library], "-D", "--defined-only") if kind != "U"}


def read_list(path):
    with open(path, encoding="utf-8") as f:
        return [line.strip() for line in f if line.strip()]


def reaching(candidates, network):
    """The candidates that reach the network library, in their given order."""
    uses, owner = {}, {}
    for path, kind, name in symbols(candidates):
        if kind == "U":
            uses.setdefault(path, set()).add(name)
        elif kind in STRONG:
            owner[name] = path
    net = exported(network)
    chosen = {path for path, names in uses.items() if names & net}
    grown = True
    while grown:
        grown = False
        for path, names in uses.items():
            if path not in chosen and any(owner.get(name) in chosen for name in names):
                chosen.add(path)
                grown = True
    return [path for path in candidates if path in chosen]


def command_objects(args):
    chosen = reaching(read_list(args.candidates), args.network)
    with open(args.out, "w", encoding="utf-8") as f:
        f.writelines(f"{path}\n" for path in chosen)
    return 0


def command_imports(args):
    inside = set(read_list(args.objects))
    outside = [path for path in read_list(args.candidates) if path not in inside]
    # A weak definition counts here: it is what the executable's link resolves the name to.
    defined = {name for _, kind, name in symbols(outside, "--defined-only") if kind in STRONG | set("VW")}
    wanted = sorted(
        {name for _, kind, name in symbols([args.module], "-D", "--undefined-only") if name in defined})
    with open(args.out, "w", encoding="utf-8") as f:
        f.write("/* What the online module uses of the executable's objects. */\n")
        f.writelines(f"EXTERN({name})\n" for name in wanted)
    return 0


def command_check(args):
    net = exported(args.network)
    used = sorted({name for _, kind, name in symbols([args.executable], "-D", "--undefined-only") if name in net})
    if not used:
        return 0
    print(f"{args.executable} uses Qt Network, which only the online module may load:", file=sys.stderr)
    shown = subprocess.run(["c++filt"], input="\n".join(used[:20]), capture_output=True, text=True).stdout
    for name in shown.splitlines():
        print(f"  {name}", file=sys.stderr)
    print("An object the executable links reaches the network; see docs/ARCHITECTURE.md.", file=sys.stderr)
    return 1


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    steps = parser.add_subparsers(dest="step", required=True)
    objects = steps.add_parser("objects")
    objects.add_argument("--candidates", required=True)
    objects.add_argument("--network", required=True)
    objects.add_argument("--out", required=True)
    imports = steps.add_parser("imports")
    imports.add_argument("--candidates", required=True)
    imports.add_argument("--objects", required=True)
    imports.add_argument("--module", required=True)
    imports.add_argument("--out", required=True)
    check = steps.add_parser("check")
    check.add_argument("--executable", required=True)
    check.add_argument("--network", required=True)
    args = parser.parse_args()
    return {"objects": command_objects, "imports": command_imports, "check": command_check}[args.step](args)


if __name__ == "__main__":
    sys.exit(main())
