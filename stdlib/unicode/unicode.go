// Package unicode: character classes, range tables and case mapping.
package unicode

const (
	MaxRune         = '\U0010FFFF'
	ReplacementChar = '\uFFFD'
	MaxASCII        = '\u007F'
	MaxLatin1       = '\u00FF'
	Version         = "13.0.0"
)

const (
	UpperCase = iota
	LowerCase
	TitleCase
	MaxCase
)

// UpperLower in a CaseRange delta marks alternating upper/lower pairs.
const UpperLower = MaxRune + 1

func IsLetter(r rune) bool
func IsDigit(r rune) bool
func IsNumber(r rune) bool
func IsSpace(r rune) bool
func IsUpper(r rune) bool
func IsLower(r rune) bool
func IsTitle(r rune) bool
func IsPunct(r rune) bool
func IsControl(r rune) bool
func IsGraphic(r rune) bool
func IsPrint(r rune) bool
func IsMark(r rune) bool
func IsSymbol(r rune) bool
func ToUpper(r rune) rune
func ToLower(r rune) rune
func ToTitle(r rune) rune
func SimpleFold(r rune) rune
func To(_case int, r rune) rune

// tableData returns a table as latinOffset, len(R16), then lo, hi, stride triples.
func tableData(name string, fold int) []uint32

type Range16 struct {
	Lo     uint16
	Hi     uint16
	Stride uint16
}

type Range32 struct {
	Lo     uint32
	Hi     uint32
	Stride uint32
}

type RangeTable struct {
	R16         []Range16
	R32         []Range32
	LatinOffset int
}

func build(d []uint32) *RangeTable {
	if d == nil {
		return nil
	}
	t := &RangeTable{LatinOffset: int(d[0])}
	n16 := int(d[1])
	d = d[2:]
	if n16 > 0 {
		t.R16 = make([]Range16, n16)
		for i := range t.R16 {
			t.R16[i] = Range16{uint16(d[0]), uint16(d[1]), uint16(d[2])}
			d = d[3:]
		}
	}
	if len(d) > 0 {
		t.R32 = make([]Range32, len(d)/3)
		for i := range t.R32 {
			t.R32[i] = Range32{d[0], d[1], d[2]}
			d = d[3:]
		}
	}
	return t
}

func table(name string) *RangeTable            { return build(tableData(name, -1)) }
func foldTable(name string, script int) *RangeTable { return build(tableData(name, script)) }

func is16(ranges []Range16, r uint16) bool {
	lo, hi := 0, len(ranges)
	for lo < hi {
		m := lo + (hi-lo)/2
		g := ranges[m]
		if g.Lo <= r && r <= g.Hi {
			return g.Stride == 1 || (r-g.Lo)%g.Stride == 0
		}
		if r < g.Lo {
			hi = m
		} else {
			lo = m + 1
		}
	}
	return false
}

func is32(ranges []Range32, r uint32) bool {
	lo, hi := 0, len(ranges)
	for lo < hi {
		m := lo + (hi-lo)/2
		g := ranges[m]
		if g.Lo <= r && r <= g.Hi {
			return g.Stride == 1 || (r-g.Lo)%g.Stride == 0
		}
		if r < g.Lo {
			hi = m
		} else {
			lo = m + 1
		}
	}
	return false
}

// Is reports whether the rune is in the range table.
func Is(rangeTab *RangeTable, r rune) bool {
	r16 := rangeTab.R16
	if len(r16) > 0 && uint32(r) <= uint32(r16[len(r16)-1].Hi) {
		return is16(r16, uint16(r))
	}
	r32 := rangeTab.R32
	if len(r32) > 0 && r >= rune(r32[0].Lo) {
		return is32(r32, uint32(r))
	}
	return false
}

func In(r rune, ranges ...*RangeTable) bool {
	for _, t := range ranges {
		if Is(t, r) {
			return true
		}
	}
	return false
}

func IsOneOf(ranges []*RangeTable, r rune) bool { return In(r, ranges...) }

type CaseRange struct {
	Lo    uint32
	Hi    uint32
	Delta d
}

type d [MaxCase]rune

type SpecialCase []CaseRange

// CaseRanges: the case mappings of every letter that has one, by range.
var CaseRanges = caseRanges()

func caseRangesData() []uint32

func caseRanges() []CaseRange {
	data := caseRangesData()
	cr := make([]CaseRange, len(data)/5)
	for i := range cr {
		e := data[5*i:]
		cr[i] = CaseRange{e[0], e[1], d{rune(e[2]), rune(e[3]), rune(e[4])}}
	}
	return cr
}

func mapCase(c int, r rune, ranges []CaseRange) (rune, bool) {
	if c < 0 || MaxCase <= c {
		return ReplacementChar, false
	}
	lo, hi := 0, len(ranges)
	for lo < hi {
		m := lo + (hi-lo)/2
		cr := ranges[m]
		if rune(cr.Lo) <= r && r <= rune(cr.Hi) {
			delta := cr.Delta[c]
			if delta > MaxRune {
				// Alternating pairs: even offsets are upper case, odd ones lower.
				return rune(cr.Lo) + ((r-rune(cr.Lo))&^1 | rune(c&1)), true
			}
			return r + delta, true
		}
		if r < rune(cr.Lo) {
			hi = m
		} else {
			lo = m + 1
		}
	}
	return r, false
}

func (special SpecialCase) ToUpper(r rune) rune {
	m, ok := mapCase(UpperCase, r, []CaseRange(special))
	if m == r && !ok {
		m = ToUpper(r)
	}
	return m
}

func (special SpecialCase) ToTitle(r rune) rune {
	m, ok := mapCase(TitleCase, r, []CaseRange(special))
	if m == r && !ok {
		m = ToTitle(r)
	}
	return m
}

func (special SpecialCase) ToLower(r rune) rune {
	m, ok := mapCase(LowerCase, r, []CaseRange(special))
	if m == r && !ok {
		m = ToLower(r)
	}
	return m
}

var TurkishCase SpecialCase = _TurkishCase
var AzeriCase SpecialCase = _TurkishCase
var _TurkishCase = SpecialCase{
	CaseRange{0x0049, 0x0049, d{0, 0x131 - 0x49, 0}},
	CaseRange{0x0069, 0x0069, d{0x130 - 0x69, 0, 0x130 - 0x69}},
	CaseRange{0x0130, 0x0130, d{0, 0x69 - 0x130, 0}},
	CaseRange{0x0131, 0x0131, d{0x49 - 0x131, 0, 0x49 - 0x131}},
}

var GraphicRanges = []*RangeTable{L, M, N, P, S, Zs}
var PrintRanges = []*RangeTable{L, M, N, P, S}

// Tables filled from the engine's Unicode data; exported names alias them as Go's do.
var (
	_ASCII_Hex_Digit = table("ASCII_Hex_Digit")
	_Adlam = table("Adlam")
	_Ahom = table("Ahom")
	_Anatolian_Hieroglyphs = table("Anatolian_Hieroglyphs")
	_Arabic = table("Arabic")
	_Armenian = table("Armenian")
	_Avestan = table("Avestan")
	_Balinese = table("Balinese")
	_Bamum = table("Bamum")
	_Bassa_Vah = table("Bassa_Vah")
	_Batak = table("Batak")
	_Bengali = table("Bengali")
	_Bhaiksuki = table("Bhaiksuki")
	_Bidi_Control = table("Bidi_Control")
	_Bopomofo = table("Bopomofo")
	_Brahmi = table("Brahmi")
	_Braille = table("Braille")
	_Buginese = table("Buginese")
	_Buhid = table("Buhid")
	_C = table("C")
	_Canadian_Aboriginal = table("Canadian_Aboriginal")
	_Carian = table("Carian")
	_Caucasian_Albanian = table("Caucasian_Albanian")
	_Cc = table("Cc")
	_Cf = table("Cf")
	_Chakma = table("Chakma")
	_Cham = table("Cham")
	_Cherokee = table("Cherokee")
	_Chorasmian = table("Chorasmian")
	_Co = table("Co")
	_Common = table("Common")
	_Coptic = table("Coptic")
	_Cs = table("Cs")
	_Cuneiform = table("Cuneiform")
	_Cypriot = table("Cypriot")
	_Cyrillic = table("Cyrillic")
	_Dash = table("Dash")
	_Deprecated = table("Deprecated")
	_Deseret = table("Deseret")
	_Devanagari = table("Devanagari")
	_Diacritic = table("Diacritic")
	_Dives_Akuru = table("Dives_Akuru")
	_Dogra = table("Dogra")
	_Duployan = table("Duployan")
	_Egyptian_Hieroglyphs = table("Egyptian_Hieroglyphs")
	_Elbasan = table("Elbasan")
	_Elymaic = table("Elymaic")
	_Ethiopic = table("Ethiopic")
	_Extender = table("Extender")
	_Georgian = table("Georgian")
	_Glagolitic = table("Glagolitic")
	_Gothic = table("Gothic")
	_Grantha = table("Grantha")
	_Greek = table("Greek")
	_Gujarati = table("Gujarati")
	_Gunjala_Gondi = table("Gunjala_Gondi")
	_Gurmukhi = table("Gurmukhi")
	_Han = table("Han")
	_Hangul = table("Hangul")
	_Hanifi_Rohingya = table("Hanifi_Rohingya")
	_Hanunoo = table("Hanunoo")
	_Hatran = table("Hatran")
	_Hebrew = table("Hebrew")
	_Hex_Digit = table("Hex_Digit")
	_Hiragana = table("Hiragana")
	_Hyphen = table("Hyphen")
	_IDS_Binary_Operator = table("IDS_Binary_Operator")
	_IDS_Trinary_Operator = table("IDS_Trinary_Operator")
	_Ideographic = table("Ideographic")
	_Imperial_Aramaic = table("Imperial_Aramaic")
	_Inherited = table("Inherited")
	_Inscriptional_Pahlavi = table("Inscriptional_Pahlavi")
	_Inscriptional_Parthian = table("Inscriptional_Parthian")
	_Javanese = table("Javanese")
	_Join_Control = table("Join_Control")
	_Kaithi = table("Kaithi")
	_Kannada = table("Kannada")
	_Katakana = table("Katakana")
	_Kayah_Li = table("Kayah_Li")
	_Kharoshthi = table("Kharoshthi")
	_Khitan_Small_Script = table("Khitan_Small_Script")
	_Khmer = table("Khmer")
	_Khojki = table("Khojki")
	_Khudawadi = table("Khudawadi")
	_L = table("L")
	_Lao = table("Lao")
	_Latin = table("Latin")
	_Lepcha = table("Lepcha")
	_Limbu = table("Limbu")
	_Linear_A = table("Linear_A")
	_Linear_B = table("Linear_B")
	_Lisu = table("Lisu")
	_Ll = table("Ll")
	_Lm = table("Lm")
	_Lo = table("Lo")
	_Logical_Order_Exception = table("Logical_Order_Exception")
	_Lt = table("Lt")
	_Lu = table("Lu")
	_Lycian = table("Lycian")
	_Lydian = table("Lydian")
	_M = table("M")
	_Mahajani = table("Mahajani")
	_Makasar = table("Makasar")
	_Malayalam = table("Malayalam")
	_Mandaic = table("Mandaic")
	_Manichaean = table("Manichaean")
	_Marchen = table("Marchen")
	_Masaram_Gondi = table("Masaram_Gondi")
	_Mc = table("Mc")
	_Me = table("Me")
	_Medefaidrin = table("Medefaidrin")
	_Meetei_Mayek = table("Meetei_Mayek")
	_Mende_Kikakui = table("Mende_Kikakui")
	_Meroitic_Cursive = table("Meroitic_Cursive")
	_Meroitic_Hieroglyphs = table("Meroitic_Hieroglyphs")
	_Miao = table("Miao")
	_Mn = table("Mn")
	_Modi = table("Modi")
	_Mongolian = table("Mongolian")
	_Mro = table("Mro")
	_Multani = table("Multani")
	_Myanmar = table("Myanmar")
	_N = table("N")
	_Nabataean = table("Nabataean")
	_Nandinagari = table("Nandinagari")
	_Nd = table("Nd")
	_New_Tai_Lue = table("New_Tai_Lue")
	_Newa = table("Newa")
	_Nko = table("Nko")
	_Nl = table("Nl")
	_No = table("No")
	_Noncharacter_Code_Point = table("Noncharacter_Code_Point")
	_Nushu = table("Nushu")
	_Nyiakeng_Puachue_Hmong = table("Nyiakeng_Puachue_Hmong")
	_Ogham = table("Ogham")
	_Ol_Chiki = table("Ol_Chiki")
	_Old_Hungarian = table("Old_Hungarian")
	_Old_Italic = table("Old_Italic")
	_Old_North_Arabian = table("Old_North_Arabian")
	_Old_Permic = table("Old_Permic")
	_Old_Persian = table("Old_Persian")
	_Old_Sogdian = table("Old_Sogdian")
	_Old_South_Arabian = table("Old_South_Arabian")
	_Old_Turkic = table("Old_Turkic")
	_Oriya = table("Oriya")
	_Osage = table("Osage")
	_Osmanya = table("Osmanya")
	_Other_Alphabetic = table("Other_Alphabetic")
	_Other_Default_Ignorable_Code_Point = table("Other_Default_Ignorable_Code_Point")
	_Other_Grapheme_Extend = table("Other_Grapheme_Extend")
	_Other_ID_Continue = table("Other_ID_Continue")
	_Other_ID_Start = table("Other_ID_Start")
	_Other_Lowercase = table("Other_Lowercase")
	_Other_Math = table("Other_Math")
	_Other_Uppercase = table("Other_Uppercase")
	_P = table("P")
	_Pahawh_Hmong = table("Pahawh_Hmong")
	_Palmyrene = table("Palmyrene")
	_Pattern_Syntax = table("Pattern_Syntax")
	_Pattern_White_Space = table("Pattern_White_Space")
	_Pau_Cin_Hau = table("Pau_Cin_Hau")
	_Pc = table("Pc")
	_Pd = table("Pd")
	_Pe = table("Pe")
	_Pf = table("Pf")
	_Phags_Pa = table("Phags_Pa")
	_Phoenician = table("Phoenician")
	_Pi = table("Pi")
	_Po = table("Po")
	_Prepended_Concatenation_Mark = table("Prepended_Concatenation_Mark")
	_Ps = table("Ps")
	_Psalter_Pahlavi = table("Psalter_Pahlavi")
	_Quotation_Mark = table("Quotation_Mark")
	_Radical = table("Radical")
	_Regional_Indicator = table("Regional_Indicator")
	_Rejang = table("Rejang")
	_Runic = table("Runic")
	_S = table("S")
	_Samaritan = table("Samaritan")
	_Saurashtra = table("Saurashtra")
	_Sc = table("Sc")
	_Sentence_Terminal = table("Sentence_Terminal")
	_Sharada = table("Sharada")
	_Shavian = table("Shavian")
	_Siddham = table("Siddham")
	_SignWriting = table("SignWriting")
	_Sinhala = table("Sinhala")
	_Sk = table("Sk")
	_Sm = table("Sm")
	_So = table("So")
	_Soft_Dotted = table("Soft_Dotted")
	_Sogdian = table("Sogdian")
	_Sora_Sompeng = table("Sora_Sompeng")
	_Soyombo = table("Soyombo")
	_Sundanese = table("Sundanese")
	_Syloti_Nagri = table("Syloti_Nagri")
	_Syriac = table("Syriac")
	_Tagalog = table("Tagalog")
	_Tagbanwa = table("Tagbanwa")
	_Tai_Le = table("Tai_Le")
	_Tai_Tham = table("Tai_Tham")
	_Tai_Viet = table("Tai_Viet")
	_Takri = table("Takri")
	_Tamil = table("Tamil")
	_Tangut = table("Tangut")
	_Telugu = table("Telugu")
	_Terminal_Punctuation = table("Terminal_Punctuation")
	_Thaana = table("Thaana")
	_Thai = table("Thai")
	_Tibetan = table("Tibetan")
	_Tifinagh = table("Tifinagh")
	_Tirhuta = table("Tirhuta")
	_Ugaritic = table("Ugaritic")
	_Unified_Ideograph = table("Unified_Ideograph")
	_Vai = table("Vai")
	_Variation_Selector = table("Variation_Selector")
	_Wancho = table("Wancho")
	_Warang_Citi = table("Warang_Citi")
	_White_Space = table("White_Space")
	_Yezidi = table("Yezidi")
	_Yi = table("Yi")
	_Z = table("Z")
	_Zanabazar_Square = table("Zanabazar_Square")
	_Zl = table("Zl")
	_Zp = table("Zp")
	_Zs = table("Zs")
)

var (
	Cc = _Cc
	Cf = _Cf
	Co = _Co
	Cs = _Cs
	Digit = _Nd
	Nd = _Nd
	Letter = _L
	L = _L
	Lm = _Lm
	Lo = _Lo
	Lower = _Ll
	Ll = _Ll
	Mark = _M
	M = _M
	Mc = _Mc
	Me = _Me
	Mn = _Mn
	Nl = _Nl
	No = _No
	Number = _N
	N = _N
	Other = _C
	C = _C
	Pc = _Pc
	Pd = _Pd
	Pe = _Pe
	Pf = _Pf
	Pi = _Pi
	Po = _Po
	Ps = _Ps
	Punct = _P
	P = _P
	Sc = _Sc
	Sk = _Sk
	Sm = _Sm
	So = _So
	Space = _Z
	Z = _Z
	Symbol = _S
	S = _S
	Title = _Lt
	Lt = _Lt
	Upper = _Lu
	Lu = _Lu
	Zl = _Zl
	Zp = _Zp
	Zs = _Zs
	Adlam = _Adlam
	Ahom = _Ahom
	Anatolian_Hieroglyphs = _Anatolian_Hieroglyphs
	Arabic = _Arabic
	Armenian = _Armenian
	Avestan = _Avestan
	Balinese = _Balinese
	Bamum = _Bamum
	Bassa_Vah = _Bassa_Vah
	Batak = _Batak
	Bengali = _Bengali
	Bhaiksuki = _Bhaiksuki
	Bopomofo = _Bopomofo
	Brahmi = _Brahmi
	Braille = _Braille
	Buginese = _Buginese
	Buhid = _Buhid
	Canadian_Aboriginal = _Canadian_Aboriginal
	Carian = _Carian
	Caucasian_Albanian = _Caucasian_Albanian
	Chakma = _Chakma
	Cham = _Cham
	Cherokee = _Cherokee
	Chorasmian = _Chorasmian
	Common = _Common
	Coptic = _Coptic
	Cuneiform = _Cuneiform
	Cypriot = _Cypriot
	Cyrillic = _Cyrillic
	Deseret = _Deseret
	Devanagari = _Devanagari
	Dives_Akuru = _Dives_Akuru
	Dogra = _Dogra
	Duployan = _Duployan
	Egyptian_Hieroglyphs = _Egyptian_Hieroglyphs
	Elbasan = _Elbasan
	Elymaic = _Elymaic
	Ethiopic = _Ethiopic
	Georgian = _Georgian
	Glagolitic = _Glagolitic
	Gothic = _Gothic
	Grantha = _Grantha
	Greek = _Greek
	Gujarati = _Gujarati
	Gunjala_Gondi = _Gunjala_Gondi
	Gurmukhi = _Gurmukhi
	Han = _Han
	Hangul = _Hangul
	Hanifi_Rohingya = _Hanifi_Rohingya
	Hanunoo = _Hanunoo
	Hatran = _Hatran
	Hebrew = _Hebrew
	Hiragana = _Hiragana
	Imperial_Aramaic = _Imperial_Aramaic
	Inherited = _Inherited
	Inscriptional_Pahlavi = _Inscriptional_Pahlavi
	Inscriptional_Parthian = _Inscriptional_Parthian
	Javanese = _Javanese
	Kaithi = _Kaithi
	Kannada = _Kannada
	Katakana = _Katakana
	Kayah_Li = _Kayah_Li
	Kharoshthi = _Kharoshthi
	Khitan_Small_Script = _Khitan_Small_Script
	Khmer = _Khmer
	Khojki = _Khojki
	Khudawadi = _Khudawadi
	Lao = _Lao
	Latin = _Latin
	Lepcha = _Lepcha
	Limbu = _Limbu
	Linear_A = _Linear_A
	Linear_B = _Linear_B
	Lisu = _Lisu
	Lycian = _Lycian
	Lydian = _Lydian
	Mahajani = _Mahajani
	Makasar = _Makasar
	Malayalam = _Malayalam
	Mandaic = _Mandaic
	Manichaean = _Manichaean
	Marchen = _Marchen
	Masaram_Gondi = _Masaram_Gondi
	Medefaidrin = _Medefaidrin
	Meetei_Mayek = _Meetei_Mayek
	Mende_Kikakui = _Mende_Kikakui
	Meroitic_Cursive = _Meroitic_Cursive
	Meroitic_Hieroglyphs = _Meroitic_Hieroglyphs
	Miao = _Miao
	Modi = _Modi
	Mongolian = _Mongolian
	Mro = _Mro
	Multani = _Multani
	Myanmar = _Myanmar
	Nabataean = _Nabataean
	Nandinagari = _Nandinagari
	New_Tai_Lue = _New_Tai_Lue
	Newa = _Newa
	Nko = _Nko
	Nushu = _Nushu
	Nyiakeng_Puachue_Hmong = _Nyiakeng_Puachue_Hmong
	Ogham = _Ogham
	Ol_Chiki = _Ol_Chiki
	Old_Hungarian = _Old_Hungarian
	Old_Italic = _Old_Italic
	Old_North_Arabian = _Old_North_Arabian
	Old_Permic = _Old_Permic
	Old_Persian = _Old_Persian
	Old_Sogdian = _Old_Sogdian
	Old_South_Arabian = _Old_South_Arabian
	Old_Turkic = _Old_Turkic
	Oriya = _Oriya
	Osage = _Osage
	Osmanya = _Osmanya
	Pahawh_Hmong = _Pahawh_Hmong
	Palmyrene = _Palmyrene
	Pau_Cin_Hau = _Pau_Cin_Hau
	Phags_Pa = _Phags_Pa
	Phoenician = _Phoenician
	Psalter_Pahlavi = _Psalter_Pahlavi
	Rejang = _Rejang
	Runic = _Runic
	Samaritan = _Samaritan
	Saurashtra = _Saurashtra
	Sharada = _Sharada
	Shavian = _Shavian
	Siddham = _Siddham
	SignWriting = _SignWriting
	Sinhala = _Sinhala
	Sogdian = _Sogdian
	Sora_Sompeng = _Sora_Sompeng
	Soyombo = _Soyombo
	Sundanese = _Sundanese
	Syloti_Nagri = _Syloti_Nagri
	Syriac = _Syriac
	Tagalog = _Tagalog
	Tagbanwa = _Tagbanwa
	Tai_Le = _Tai_Le
	Tai_Tham = _Tai_Tham
	Tai_Viet = _Tai_Viet
	Takri = _Takri
	Tamil = _Tamil
	Tangut = _Tangut
	Telugu = _Telugu
	Thaana = _Thaana
	Thai = _Thai
	Tibetan = _Tibetan
	Tifinagh = _Tifinagh
	Tirhuta = _Tirhuta
	Ugaritic = _Ugaritic
	Vai = _Vai
	Wancho = _Wancho
	Warang_Citi = _Warang_Citi
	Yezidi = _Yezidi
	Yi = _Yi
	Zanabazar_Square = _Zanabazar_Square
	ASCII_Hex_Digit = _ASCII_Hex_Digit
	Bidi_Control = _Bidi_Control
	Dash = _Dash
	Deprecated = _Deprecated
	Diacritic = _Diacritic
	Extender = _Extender
	Hex_Digit = _Hex_Digit
	Hyphen = _Hyphen
	IDS_Binary_Operator = _IDS_Binary_Operator
	IDS_Trinary_Operator = _IDS_Trinary_Operator
	Ideographic = _Ideographic
	Join_Control = _Join_Control
	Logical_Order_Exception = _Logical_Order_Exception
	Noncharacter_Code_Point = _Noncharacter_Code_Point
	Other_Alphabetic = _Other_Alphabetic
	Other_Default_Ignorable_Code_Point = _Other_Default_Ignorable_Code_Point
	Other_Grapheme_Extend = _Other_Grapheme_Extend
	Other_ID_Continue = _Other_ID_Continue
	Other_ID_Start = _Other_ID_Start
	Other_Lowercase = _Other_Lowercase
	Other_Math = _Other_Math
	Other_Uppercase = _Other_Uppercase
	Pattern_Syntax = _Pattern_Syntax
	Pattern_White_Space = _Pattern_White_Space
	Prepended_Concatenation_Mark = _Prepended_Concatenation_Mark
	Quotation_Mark = _Quotation_Mark
	Radical = _Radical
	Regional_Indicator = _Regional_Indicator
	STerm = _Sentence_Terminal
	Sentence_Terminal = _Sentence_Terminal
	Soft_Dotted = _Soft_Dotted
	Terminal_Punctuation = _Terminal_Punctuation
	Unified_Ideograph = _Unified_Ideograph
	Variation_Selector = _Variation_Selector
	White_Space = _White_Space
)

var Categories = map[string]*RangeTable{
	"C": C,
	"Cc": Cc,
	"Cf": Cf,
	"Co": Co,
	"Cs": Cs,
	"L": L,
	"Ll": Ll,
	"Lm": Lm,
	"Lo": Lo,
	"Lt": Lt,
	"Lu": Lu,
	"M": M,
	"Mc": Mc,
	"Me": Me,
	"Mn": Mn,
	"N": N,
	"Nd": Nd,
	"Nl": Nl,
	"No": No,
	"P": P,
	"Pc": Pc,
	"Pd": Pd,
	"Pe": Pe,
	"Pf": Pf,
	"Pi": Pi,
	"Po": Po,
	"Ps": Ps,
	"S": S,
	"Sc": Sc,
	"Sk": Sk,
	"Sm": Sm,
	"So": So,
	"Z": Z,
	"Zl": Zl,
	"Zp": Zp,
	"Zs": Zs,
}

var Scripts = map[string]*RangeTable{
	"Adlam": Adlam,
	"Ahom": Ahom,
	"Anatolian_Hieroglyphs": Anatolian_Hieroglyphs,
	"Arabic": Arabic,
	"Armenian": Armenian,
	"Avestan": Avestan,
	"Balinese": Balinese,
	"Bamum": Bamum,
	"Bassa_Vah": Bassa_Vah,
	"Batak": Batak,
	"Bengali": Bengali,
	"Bhaiksuki": Bhaiksuki,
	"Bopomofo": Bopomofo,
	"Brahmi": Brahmi,
	"Braille": Braille,
	"Buginese": Buginese,
	"Buhid": Buhid,
	"Canadian_Aboriginal": Canadian_Aboriginal,
	"Carian": Carian,
	"Caucasian_Albanian": Caucasian_Albanian,
	"Chakma": Chakma,
	"Cham": Cham,
	"Cherokee": Cherokee,
	"Chorasmian": Chorasmian,
	"Common": Common,
	"Coptic": Coptic,
	"Cuneiform": Cuneiform,
	"Cypriot": Cypriot,
	"Cyrillic": Cyrillic,
	"Deseret": Deseret,
	"Devanagari": Devanagari,
	"Dives_Akuru": Dives_Akuru,
	"Dogra": Dogra,
	"Duployan": Duployan,
	"Egyptian_Hieroglyphs": Egyptian_Hieroglyphs,
	"Elbasan": Elbasan,
	"Elymaic": Elymaic,
	"Ethiopic": Ethiopic,
	"Georgian": Georgian,
	"Glagolitic": Glagolitic,
	"Gothic": Gothic,
	"Grantha": Grantha,
	"Greek": Greek,
	"Gujarati": Gujarati,
	"Gunjala_Gondi": Gunjala_Gondi,
	"Gurmukhi": Gurmukhi,
	"Han": Han,
	"Hangul": Hangul,
	"Hanifi_Rohingya": Hanifi_Rohingya,
	"Hanunoo": Hanunoo,
	"Hatran": Hatran,
	"Hebrew": Hebrew,
	"Hiragana": Hiragana,
	"Imperial_Aramaic": Imperial_Aramaic,
	"Inherited": Inherited,
	"Inscriptional_Pahlavi": Inscriptional_Pahlavi,
	"Inscriptional_Parthian": Inscriptional_Parthian,
	"Javanese": Javanese,
	"Kaithi": Kaithi,
	"Kannada": Kannada,
	"Katakana": Katakana,
	"Kayah_Li": Kayah_Li,
	"Kharoshthi": Kharoshthi,
	"Khitan_Small_Script": Khitan_Small_Script,
	"Khmer": Khmer,
	"Khojki": Khojki,
	"Khudawadi": Khudawadi,
	"Lao": Lao,
	"Latin": Latin,
	"Lepcha": Lepcha,
	"Limbu": Limbu,
	"Linear_A": Linear_A,
	"Linear_B": Linear_B,
	"Lisu": Lisu,
	"Lycian": Lycian,
	"Lydian": Lydian,
	"Mahajani": Mahajani,
	"Makasar": Makasar,
	"Malayalam": Malayalam,
	"Mandaic": Mandaic,
	"Manichaean": Manichaean,
	"Marchen": Marchen,
	"Masaram_Gondi": Masaram_Gondi,
	"Medefaidrin": Medefaidrin,
	"Meetei_Mayek": Meetei_Mayek,
	"Mende_Kikakui": Mende_Kikakui,
	"Meroitic_Cursive": Meroitic_Cursive,
	"Meroitic_Hieroglyphs": Meroitic_Hieroglyphs,
	"Miao": Miao,
	"Modi": Modi,
	"Mongolian": Mongolian,
	"Mro": Mro,
	"Multani": Multani,
	"Myanmar": Myanmar,
	"Nabataean": Nabataean,
	"Nandinagari": Nandinagari,
	"New_Tai_Lue": New_Tai_Lue,
	"Newa": Newa,
	"Nko": Nko,
	"Nushu": Nushu,
	"Nyiakeng_Puachue_Hmong": Nyiakeng_Puachue_Hmong,
	"Ogham": Ogham,
	"Ol_Chiki": Ol_Chiki,
	"Old_Hungarian": Old_Hungarian,
	"Old_Italic": Old_Italic,
	"Old_North_Arabian": Old_North_Arabian,
	"Old_Permic": Old_Permic,
	"Old_Persian": Old_Persian,
	"Old_Sogdian": Old_Sogdian,
	"Old_South_Arabian": Old_South_Arabian,
	"Old_Turkic": Old_Turkic,
	"Oriya": Oriya,
	"Osage": Osage,
	"Osmanya": Osmanya,
	"Pahawh_Hmong": Pahawh_Hmong,
	"Palmyrene": Palmyrene,
	"Pau_Cin_Hau": Pau_Cin_Hau,
	"Phags_Pa": Phags_Pa,
	"Phoenician": Phoenician,
	"Psalter_Pahlavi": Psalter_Pahlavi,
	"Rejang": Rejang,
	"Runic": Runic,
	"Samaritan": Samaritan,
	"Saurashtra": Saurashtra,
	"Sharada": Sharada,
	"Shavian": Shavian,
	"Siddham": Siddham,
	"SignWriting": SignWriting,
	"Sinhala": Sinhala,
	"Sogdian": Sogdian,
	"Sora_Sompeng": Sora_Sompeng,
	"Soyombo": Soyombo,
	"Sundanese": Sundanese,
	"Syloti_Nagri": Syloti_Nagri,
	"Syriac": Syriac,
	"Tagalog": Tagalog,
	"Tagbanwa": Tagbanwa,
	"Tai_Le": Tai_Le,
	"Tai_Tham": Tai_Tham,
	"Tai_Viet": Tai_Viet,
	"Takri": Takri,
	"Tamil": Tamil,
	"Tangut": Tangut,
	"Telugu": Telugu,
	"Thaana": Thaana,
	"Thai": Thai,
	"Tibetan": Tibetan,
	"Tifinagh": Tifinagh,
	"Tirhuta": Tirhuta,
	"Ugaritic": Ugaritic,
	"Vai": Vai,
	"Wancho": Wancho,
	"Warang_Citi": Warang_Citi,
	"Yezidi": Yezidi,
	"Yi": Yi,
	"Zanabazar_Square": Zanabazar_Square,
}

var Properties = map[string]*RangeTable{
	"ASCII_Hex_Digit": ASCII_Hex_Digit,
	"Bidi_Control": Bidi_Control,
	"Dash": Dash,
	"Deprecated": Deprecated,
	"Diacritic": Diacritic,
	"Extender": Extender,
	"Hex_Digit": Hex_Digit,
	"Hyphen": Hyphen,
	"IDS_Binary_Operator": IDS_Binary_Operator,
	"IDS_Trinary_Operator": IDS_Trinary_Operator,
	"Ideographic": Ideographic,
	"Join_Control": Join_Control,
	"Logical_Order_Exception": Logical_Order_Exception,
	"Noncharacter_Code_Point": Noncharacter_Code_Point,
	"Other_Alphabetic": Other_Alphabetic,
	"Other_Default_Ignorable_Code_Point": Other_Default_Ignorable_Code_Point,
	"Other_Grapheme_Extend": Other_Grapheme_Extend,
	"Other_ID_Continue": Other_ID_Continue,
	"Other_ID_Start": Other_ID_Start,
	"Other_Lowercase": Other_Lowercase,
	"Other_Math": Other_Math,
	"Other_Uppercase": Other_Uppercase,
	"Pattern_Syntax": Pattern_Syntax,
	"Pattern_White_Space": Pattern_White_Space,
	"Prepended_Concatenation_Mark": Prepended_Concatenation_Mark,
	"Quotation_Mark": Quotation_Mark,
	"Radical": Radical,
	"Regional_Indicator": Regional_Indicator,
	"STerm": Sentence_Terminal,
	"Sentence_Terminal": Sentence_Terminal,
	"Soft_Dotted": Soft_Dotted,
	"Terminal_Punctuation": Terminal_Punctuation,
	"Unified_Ideograph": Unified_Ideograph,
	"Variation_Selector": Variation_Selector,
	"White_Space": White_Space,
}

var FoldCategory = map[string]*RangeTable{
	"L": foldTable("L", 0),
	"Ll": foldTable("Ll", 0),
	"Lt": foldTable("Lt", 0),
	"Lu": foldTable("Lu", 0),
	"M": foldTable("M", 0),
	"Mn": foldTable("Mn", 0),
}

var FoldScript = map[string]*RangeTable{
	"Common": foldTable("Common", 1),
	"Greek": foldTable("Greek", 1),
	"Inherited": foldTable("Inherited", 1),
}

