package main

var z [10 << 20]byte

// Variables of 10 MB stay in the frame (larger ones would live in the heap).
func main() {
	var x0 [10 << 20]byte
	z = x0
	var x1 [10 << 20]byte
	z = x1
	var x2 [10 << 20]byte
	z = x2
	var x3 [10 << 20]byte
	z = x3
	var x4 [10 << 20]byte
	z = x4
	var x5 [10 << 20]byte
	z = x5
	var x6 [10 << 20]byte
	z = x6
	var x7 [10 << 20]byte
	z = x7
	var x8 [10 << 20]byte
	z = x8
	var x9 [10 << 20]byte
	z = x9
	var x10 [10 << 20]byte
	z = x10
	var x11 [10 << 20]byte
	z = x11
	var x12 [10 << 20]byte
	z = x12
	var x13 [10 << 20]byte
	z = x13
	var x14 [10 << 20]byte
	z = x14
	var x15 [10 << 20]byte
	z = x15
	var x16 [10 << 20]byte
	z = x16
	var x17 [10 << 20]byte
	z = x17
	var x18 [10 << 20]byte
	z = x18
	var x19 [10 << 20]byte
	z = x19
	var x20 [10 << 20]byte
	z = x20
	var x21 [10 << 20]byte
	z = x21
	var x22 [10 << 20]byte
	z = x22
	var x23 [10 << 20]byte
	z = x23
	var x24 [10 << 20]byte
	z = x24
	var x25 [10 << 20]byte
	z = x25
	var x26 [10 << 20]byte
	z = x26
	var x27 [10 << 20]byte
	z = x27
	var x28 [10 << 20]byte
	z = x28
	var x29 [10 << 20]byte
	z = x29
	var x30 [10 << 20]byte
	z = x30
	var x31 [10 << 20]byte
	z = x31
	var x32 [10 << 20]byte
	z = x32
	var x33 [10 << 20]byte
	z = x33
	var x34 [10 << 20]byte
	z = x34
	var x35 [10 << 20]byte
	z = x35
	var x36 [10 << 20]byte
	z = x36
	var x37 [10 << 20]byte
	z = x37
	var x38 [10 << 20]byte
	z = x38
	var x39 [10 << 20]byte
	z = x39
	var x40 [10 << 20]byte
	z = x40
	var x41 [10 << 20]byte
	z = x41
	var x42 [10 << 20]byte
	z = x42
	var x43 [10 << 20]byte
	z = x43
	var x44 [10 << 20]byte
	z = x44
	var x45 [10 << 20]byte
	z = x45
	var x46 [10 << 20]byte
	z = x46
	var x47 [10 << 20]byte
	z = x47
	var x48 [10 << 20]byte
	z = x48
	var x49 [10 << 20]byte
	z = x49
	var x50 [10 << 20]byte
	z = x50
	var x51 [10 << 20]byte
	z = x51
	var x52 [10 << 20]byte
	z = x52
	var x53 [10 << 20]byte
	z = x53
	var x54 [10 << 20]byte
	z = x54
	var x55 [10 << 20]byte
	z = x55
	var x56 [10 << 20]byte
	z = x56
	var x57 [10 << 20]byte
	z = x57
	var x58 [10 << 20]byte
	z = x58
	var x59 [10 << 20]byte
	z = x59
	var x60 [10 << 20]byte
	z = x60
	var x61 [10 << 20]byte
	z = x61
	var x62 [10 << 20]byte
	z = x62
	var x63 [10 << 20]byte
	z = x63
	var x64 [10 << 20]byte
	z = x64
	var x65 [10 << 20]byte
	z = x65
	var x66 [10 << 20]byte
	z = x66
	var x67 [10 << 20]byte
	z = x67
	var x68 [10 << 20]byte
	z = x68
	var x69 [10 << 20]byte
	z = x69
	var x70 [10 << 20]byte
	z = x70
	var x71 [10 << 20]byte
	z = x71
	var x72 [10 << 20]byte
	z = x72
	var x73 [10 << 20]byte
	z = x73
	var x74 [10 << 20]byte
	z = x74
	var x75 [10 << 20]byte
	z = x75
	var x76 [10 << 20]byte
	z = x76
	var x77 [10 << 20]byte
	z = x77
	var x78 [10 << 20]byte
	z = x78
	var x79 [10 << 20]byte
	z = x79
	var x80 [10 << 20]byte
	z = x80
	var x81 [10 << 20]byte
	z = x81
	var x82 [10 << 20]byte
	z = x82
	var x83 [10 << 20]byte
	z = x83
	var x84 [10 << 20]byte
	z = x84
	var x85 [10 << 20]byte
	z = x85
	var x86 [10 << 20]byte
	z = x86
	var x87 [10 << 20]byte
	z = x87
	var x88 [10 << 20]byte
	z = x88
	var x89 [10 << 20]byte
	z = x89
	var x90 [10 << 20]byte
	z = x90
	var x91 [10 << 20]byte
	z = x91
	var x92 [10 << 20]byte
	z = x92
	var x93 [10 << 20]byte
	z = x93
	var x94 [10 << 20]byte
	z = x94
	var x95 [10 << 20]byte
	z = x95
	var x96 [10 << 20]byte
	z = x96
	var x97 [10 << 20]byte
	z = x97
	var x98 [10 << 20]byte
	z = x98
	var x99 [10 << 20]byte
	z = x99
	var x100 [10 << 20]byte
	z = x100
	var x101 [10 << 20]byte
	z = x101
	var x102 [10 << 20]byte
	z = x102
	var x103 [10 << 20]byte
	z = x103
}
