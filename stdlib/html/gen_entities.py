#!/usr/bin/env python3
"""Rewrites the entityData constant at the end of html.go from Go 1.19's html/entity.go:
one "name hex[,hex]" line per named character reference. Run by hand from this folder."""
import re, sys

text = open(sys.argv[1] if len(sys.argv) > 1 else "/usr/lib/go-1.19/src/html/entity.go").read()
src = "\n".join(l for l in text.splitlines() if not l.strip().startswith("//"))
lines = []
for m in re.finditer(r'"([^"]+)":\s*(\{[^}]*\}|\'[^\']*\')', src):
    cps = [int(h, 16) for h in re.findall(r"\\[uU]([0-9A-Fa-f]+)", m.group(2))]
    lines.append(m.group(1) + " " + ",".join("%x" % c for c in cps))
go = open("html.go").read()
head = go[:go.index("const entityData = `")]
open("html.go", "w").write(head + "const entityData = `" + "\n".join(lines) + "\n`\n")
