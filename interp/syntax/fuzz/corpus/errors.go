package p
var x = T{a: 1
}
func f() {
	if x { }
	else { }
	for a, b, c := range x {}
	var s = s[1::]
}
