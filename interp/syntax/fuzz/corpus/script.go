import(. "builtin")
pl("x", 0x1p-2, 1_000, 0o17, 0b1, 1e3i, '\u00e9', `raw
str`, "\x41\101")
x := []map[string]*T{{"a": &T{}}}
x[0]["a"].f++
