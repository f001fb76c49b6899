// Each set against glibc's iconv, both ways, over every code of the set. The differences that are
// known are listed below with their reasons; any other difference fails. With ZERL_ICONV_DUMP set
// in the environment the differences found are printed in the notation of the list.
#include <iconv.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <algorithm>
#include <functional>
#include <set>

#include "charset/charset.h"
#include "charset/test_util.h"

namespace zerl::charset {
namespace {

// What one set is expected to show. Check compares the string and the four counts for equality, so
// a listed difference that disappears fails just as a new one does.
struct SetCheck {
  const char* set;
  const char* iconv;  // glibc's name of the set
  // Codes (hex, a-b for a run) that the two decoders read differently; their characters then also
  // encode differently.
  const char* decodeDiffs;
  // Characters that only encode differently, by kind:
  int twoCodes;       // both sides map it, each to a different one of its two codes
  // Counted only where our encoder has no code for the character. IBM1140 has 1: U+203E, written
  // as the macron byte.
  int iconvOneWay;    // glibc writes a code that reads back as another character
  // Recognised by glibc's output being longer than one byte and still reading as one character
  // once its last byte is dropped.
  int iconvComposes;  // glibc writes a base letter and a combining mark; the table has one byte per character
  // Such a code does not decode back to the character it was written for, and this is what Compare
  // tests. The 24 of GBK and GB18030 are the entries of kOneWay in gb18030.cpp.
  int ourOneWay;      // we write the code of the character's standard form; glibc has none
  const char* why;
};

// Reasons shared by several sets.
#define PC_CONTROLS \
  "The IBM table has 1A, 1C and 7F as U+001C, U+007F and U+001A (its control-byte order); glibc keeps them. "
// These text macros are plain string literals that the compiler joins to the literals beside them,
// as in PC_CONTROLS MICRO. The space at the end of each keeps the joined sentences apart.
#define MICRO "E6 is MICRO SIGN in glibc, GREEK SMALL LETTER MU in the IBM table. "
#define OVERLINE "glibc writes OVERLINE U+203E one way, as the macron byte. "
#define PC_GLYPHS \
  "glibc writes the pictures of the control bytes (smileys, arrows, U+203C, U+2302) and a few best fits as single " \
  "bytes, one way. "
#define ARABIC_FORMS "glibc writes Arabic base letters one way, as the bytes of their presentation forms. "

// The multi-byte sets.
#define MULTI_GB18030                                                                                              \
  "82359037-82359134 84318236-84318335", 0, 0, 0, 24,                                                             \
      "The four-byte codes of U+9FB4-U+9FBB and U+FE10-U+FE19, whose characters now have two-byte codes, still "  \
      "decode by their ranges, one way; glibc rejects them. The 24 older private-use code points of characters "   \
      "that moved out of the private-use area encode to the standard character's code; glibc has none for them."
// Like the other MULTI_ macros this supplies the last six initializers of SetCheck, from
// decodeDiffs to why. The runs break between 7E and 80 because both sides read the codes with
// trail byte 7F alike, and an equal code ends a run.
#define MULTI_GBK                                                                                                  \
  "80 A140-A17E A180-A1A0 A240-A27E A280-A2A0 A2AB-A2B0 A2E3-A2E4 A2EF-A2F0 A2FD-A2FE A340-A37E A380-A3A0 "       \
  "A440-A47E A480-A4A0 A4F4-A4FE A540-A57E A580-A5A0 A5F7-A5FE A640-A67E A680-A6A0 A6B9-A6C0 A6D9-A6DF "           \
  "A6EC-A6ED A6F3 A6F6-A6FE A740-A77E A780-A7A0 A7C2-A7D0 A7F2-A7FE A896-A8A0 A8BC A8BF A8C1-A8C4 A8EA-A8FE "      \
  "A958 A95B A95D-A95F A989-A995 A997-A9A3 A9F0-A9FE AAA1-AAFE ABA1-ABFE ACA1-ACFE ADA1-ADFE AEA1-AEFE "           \
  "AFA1-AFFE D7FA-D7FE F8A1-F8FE F9A1-F9FE FAA1-FAFE FBA1-FBFE FCA1-FCFE FDA1-FDFE FE50-FE7E FE80-FEFE",           \
      0, 0, 0, 24,                                                                                                 \
      "This GBK is the two-byte part of GB18030: it has the user-defined areas (private use) and the characters " \
      "GB18030 added (A2E3 the euro, A8BC, A8BF, A6D9.., FE50..); glibc's GBK is the older code page without "     \
      "them, with the euro as the single byte 80. The 24 one-way private-use encodings are as in GB18030."
// C6A1-C6FE and C740-C77E are separate runs because C6FF and C700 to C73F are enumerated between
// them and do not differ.
#define MULTI_BIG5                                                                                                 \
  "80 A145 A14E A15A A1C2-A1C3 A1C5 A1E3 A1F2-A1F3 A1FE A240-A242 A244 A246-A247 A2CC A2CE A3E1 C6A1-C6FE "        \
  "C740-C77E C7A1-C7FE C840-C87E C8A1-C8FE F9D6-F9FE",                                                             \
      0, 0, 0, 0,                                                                                                  \
      "glibc's BIG5 is a later mapping with the ETEN extensions (C6A1-C8FE as private use, F9D6-F9FE, the euro "  \
      "at A3E1, 80 as U+0080); it fills the holes A15A, A1C3, A1C5, A1FE, A240, A2CC, A2CE and takes other forms " \
      "at A145, A14E, A1C2, A1E3, A1F2, A1F3, A241, A242, A244, A246, A247."
// 8E and 8F are left out of the single bytes because they are lead bytes: alone, neither side
// reads a character from them, which counts as equal.
#define MULTI_EUCJP                                                                                                \
  "5C 7E 80-8D 90-9F A1C0 8FA2B7", 0, 0, 0, 0,                                                                     \
      "Here the single bytes are JIS X 0201 (5C YEN SIGN, 7E OVERLINE, no C1 controls) and U+005C and U+007E "    \
      "take the codes A1C0 and 8FA2B7; glibc reads 5C and 7E as ASCII, 80-9F as controls, A1C0 and 8FA2B7 as "    \
      "the fullwidth forms."
// Both readings of 815F, U+005C and U+FF3C, are skipped when encodings are compared, so only the
// four one-way characters named in the text are counted.
#define MULTI_SJIS                                                                                                 \
  "815F", 0, 4, 0, 0,                                                                                              \
      "815F is U+005C here, FULLWIDTH REVERSE SOLIDUS in glibc; glibc also writes U+007E and U+FFE0-U+FFE2 one "  \
      "way (as 7E, 8191, 8192, 81CA)."
// No difference is accepted here, and the reason then has to be empty too, or the last test in
// Check fails.
#define MULTI_UTF8 "", 0, 0, 0, 0, ""
#define MULTI_UTF16 "", 0, 0, 0, 0, ""

// The single-byte sets, each checked over 256 bytes and the characters up to U+FFFF. A set added
// to the library needs a row here, in kMultiChecks or in kNoCounterpart, otherwise
// EverySetIsCompared fails.
const SetCheck kChecks[] = {
    {"ISO-8859-2", "ISO-8859-2", "", 0, 0, 0, 0, ""},
    {"ISO-8859-3", "ISO-8859-3", "", 0, 0, 0, 0, ""},
    {"ISO-8859-4", "ISO-8859-4", "", 0, 0, 0, 0, ""},
    {"ISO-8859-5", "ISO-8859-5", "", 0, 0, 0, 0, ""},
    {"ISO-8859-6", "ISO-8859-6", "", 0, 0, 0, 0, ""},
    {"ISO-8859-7", "ISO-8859-7", "", 0, 0, 0, 0, ""},
    {"ISO-8859-8", "ISO-8859-8", "", 0, 0, 0, 0, ""},
    {"ISO-8859-9", "ISO-8859-9", "", 0, 0, 0, 0, ""},
    {"ISO-8859-10", "ISO-8859-10", "", 0, 0, 0, 0, ""},
    {"ISO-8859-11", "ISO-8859-11", "", 0, 0, 0, 0, ""},
    {"ISO-8859-13", "ISO-8859-13", "", 0, 0, 0, 0, ""},
    {"ISO-8859-14", "ISO-8859-14", "", 0, 0, 0, 0, ""},
    {"ISO-8859-15", "ISO-8859-15", "", 0, 0, 0, 0, ""},
    {"ISO-8859-16", "ISO-8859-16", "", 0, 0, 0, 0, ""},
    {"macos-0_2-10.2", "MACINTOSH", "C6 F0", 0, 0, 0, 0,
     "Mac OS 10.2 has INCREMENT U+2206 at C6 and the Apple logo at U+F8FF; glibc has U+0394 and U+E01E."},
    {"macos-7_3-10.2", "MAC-CYRILLIC", "FF", 0, 0, 0, 0, "Mac OS 10.2 has the euro at FF; glibc has U+00A4."},
    {"macos-29-10.2", "MAC-CENTRALEUROPE", "", 0, 0, 0, 0, ""},
    {"windows-1250", "CP1250", "", 0, 0, 0, 0, ""},
    {"windows-1251", "CP1251", "", 0, 0, 0, 0, ""},
    {"windows-1252", "CP1252", "", 0, 0, 0, 0, ""},
    {"windows-1253", "CP1253", "", 0, 0, 0, 0, ""},
    {"windows-1254", "CP1254", "", 0, 0, 0, 0, ""},
    {"windows-1255", "CP1255", "", 0, 0, 34, 0, "glibc writes Hebrew presentation forms as a letter and its points."},
    {"windows-1256", "CP1256", "", 0, 0, 0, 0, ""},
    {"windows-1257", "CP1257", "", 0, 0, 0, 0, ""},
    {"windows-1258", "CP1258", "", 0, 3, 180, 0,
     "glibc writes precomposed Vietnamese letters as a letter and a tone mark, and three characters (the tone-mark "
     "variants U+0340 and U+0341 among them) as their canonical equivalents."},
    {"windows-874", "CP874", "", 0, 0, 0, 0, ""},
    {"IBM037", "IBM037", "", 0, 0, 0, 0, ""},
    {"ibm-273_P100-1995", "IBM273", "", 0, 0, 0, 0, ""},
    {"ibm-277_P100-1995", "IBM277", "", 0, 0, 0, 0, ""},
    {"ibm-278_P100-1995", "IBM278", "71 E0", 0, 0, 0, 0, "glibc's IBM278 has U+00C9 and U+005C the other way round."},
    {"ibm-280_P100-1995", "IBM280", "", 0, 0, 0, 0, ""},
    {"ibm-284_P100-1995", "IBM284", "", 0, 0, 0, 0, ""},
    {"ibm-285_P100-1995", "IBM285", "A1", 0, 0, 0, 0, "A1 is MACRON in the IBM table, OVERLINE in glibc."},
    {"ibm-290_P100-1995", "IBM290",
     "41-49 51-56 58 62-6A 70-78 80-9B 9D-A0 A2-C0 D0", 0, 0, 0, 0,
     "the IBM table is half-width katakana with lower-case Latin letters; glibc's is full-width katakana without "
     "them."},
    {"ibm-297_P100-1995", "IBM297", "", 0, 0, 0, 0, ""},
    {"ibm-420_X120-1999", "IBM420", "45", 0, 0, 0, 0, "45 is ZERO WIDTH SPACE in the IBM table; glibc has none."},
    {"IBM424", "IBM424", "78 8F B3 BC", 0, 0, 0, 0,
     "glibc's IBM424 is an older edition (78 U+21D4, B3 U+00B7, BC U+00AF, 8F unassigned)."},
    {"IBM437", "IBM437", "", 0, 0, 0, 0, ""},
    {"IBM500", "IBM500", "", 0, 0, 0, 0, ""},
    {"IBM737", "CP737", "", 0, 0, 0, 0, ""},
    {"IBM775", "IBM775", "", 0, 0, 0, 0, ""},
    {"ibm-803_P100-1999", "IBM803", "", 0, 0, 0, 0, ""},
    {"ibm-838_P100-1995", "IBM9030", "", 2, 0, 0, 0,
     "U+0E4B and U+0E4C have two bytes; the encoder writes the higher, glibc the lower."},
    {"IBM850", "IBM850", "", 0, 0, 0, 0, ""},
    {"ibm-851_P100-1995", "IBM851", "1A 1C 7F B7-B8 F7", 0, 0, 0, 0,
     PC_CONTROLS "glibc has U+039C and U+039D the other way round and OGONEK at F7 for CEDILLA."},
    {"IBM852", "IBM852", "", 0, 0, 0, 0, ""},
    {"IBM855", "IBM855", "", 0, 0, 0, 0, ""},
    {"IBM856", "IBM856", "1A 1C 7F EE FA", 0, 36, 0, 0,
     "The PC table keeps the controls in ASCII order where glibc moves them; EE and FA are MACRON and MIDDLE DOT "
     "here, OVERLINE and BULLET in glibc. " PC_GLYPHS},
    {"ibm-857_P100-1995", "IBM857", "1A 1C 7F", 0, 0, 0, 0, PC_CONTROLS},
    {"ibm-858_P100-1997", "IBM858", "1A 1C 7F", 0, 0, 0, 0, PC_CONTROLS},
    {"ibm-860_P100-1995", "IBM860", "1A 1C 7F E6", 0, 0, 0, 0, PC_CONTROLS MICRO},
    {"ibm-861_P100-1995", "IBM861", "1A 1C 7F E6", 0, 0, 0, 0, PC_CONTROLS MICRO},
    {"ibm-862_P100-1995", "IBM862", "1A 1C 7F E6", 0, 0, 0, 0, PC_CONTROLS MICRO},
    {"ibm-863_P100-1995", "IBM863", "1A 1C 7F E6", 0, 0, 0, 0, PC_CONTROLS MICRO},
    {"ibm-864_X110-1999", "IBM864", "1A 1C 25 7F 9F D7-D8 F1", 0, 0, 0, 0,
     PC_CONTROLS "The IBM table keeps 25 as PERCENT SIGN, has ZERO WIDTH SPACE at 9F and other presentation forms at D7, D8 "
     "and F1."},
    {"ibm-865_P100-1995", "IBM865", "1A 1C 7F E6", 0, 0, 0, 0, PC_CONTROLS MICRO},
    {"IBM866", "IBM866", "", 0, 0, 0, 0, ""},
    {"ibm-868_P100-1995", "IBM868",
     "1A 1C 7F-89 8D-8E 90-91 93-96 98-9A 9C 9E-A0 A2 A4-AB AD B0-B6 B8-D0 D2 D6 D8-E4 E6 E8-E9 EB-FB", 0, 0, 0,
     0, PC_CONTROLS "glibc's IBM868 is an older edition: digits U+0660.. where the IBM table has U+06F0.., base letters "
        "where it has presentation forms, and the box drawing one byte further."},
    {"ibm-869_P100-1995", "IBM869", "1A 1C 7F 88 EF", 0, 0, 0, 0,
     PC_CONTROLS "88 and EF are GREEK ANO TELEIA and ACUTE ACCENT in the IBM table, MIDDLE DOT and GREEK TONOS in glibc."},
    {"ibm-870_P100-1995", "IBM870", "B0", 0, 0, 0, 0, "B0 is DOT ABOVE in the IBM table, MIDDLE DOT in glibc."},
    {"ibm-871_P100-1995", "IBM871", "4A C0", 0, 0, 0, 0, "glibc's IBM871 has U+00DE and U+00FE the other way round."},
    {"ibm-874_P100-1995", "IBM9066", "", 0, 0, 0, 0, ""},
    {"ibm-875_P100-1995", "IBM875", "6A 74 DD", 0, 0, 0, 0,
     "the IBM table has 6A VERTICAL LINE, 74 NO-BREAK SPACE and DD GREEK ANO TELEIA; glibc none, U+2207, U+00B7."},
    {"ibm-901_P100-1999", "IBM901", "", 0, 61, 0, 0, PC_GLYPHS},
    {"ibm-902_P100-1999", "IBM902", "", 0, 62, 0, 0, PC_GLYPHS},
    {"ibm-916_P100-1995", "CP916", "AF B7 FD-FE", 0, 0, 0, 0,
     "the IBM table has OVERLINE and BULLET at AF and B7 and no LRM/RLM at FD and FE; glibc the ISO-8859-8 ones."},
    {"ibm-918_P100-1995", "IBM918",
     "45-46 48-49 52-55 57-59 63 65-67 69 70-79 8A-90 9A 9C 9E A0 AB-AD B1 B5 B7 B9 BC-BF CB-CC CE-CF DB-DF E1 "
     "EA-EF FA-FD",
     0, 0, 0, 0, "glibc's IBM918 is an older edition with Arabic base letters and Arabic-Indic digits U+0660.."},
    {"ibm-922_P100-1999", "IBM922", "", 0, 69, 0, 0, PC_GLYPHS},
    {"ibm-1025_P100-1995", "IBM1025", "", 0, 0, 0, 0, ""},
    {"ibm-1026_P100-1995", "IBM1026", "9A 9D BC", 0, 0, 0, 0,
     "the IBM table has TURKISH LIRA SIGN at 9A, CEDILLA at 9D and MACRON at BC; glibc U+00AA, U+02DB, U+2014."},
    {"ibm-1047_P100-1995", "IBM1047", "", 0, 0, 0, 0, ""},
    {"ibm-1097_P100-1995", "IBM1097", "", 0, 85, 0, 0, ARABIC_FORMS},
    {"ibm-1112_P100-1995", "IBM1112", "", 0, 0, 0, 0, ""},
    {"ibm-1122_P100-1999", "IBM1122", "", 0, 1, 0, 0, OVERLINE},
    {"ibm-1123_P100-1995", "IBM1123", "", 0, 0, 0, 0, ""},
    {"ibm-1124_P100-1996", "IBM1124", "", 0, 0, 0, 0, ""},
    {"ibm-1125_P100-1997", "CP1125", "1A 1C 7F FA-FB", 0, 0, 0, 0,
     PC_CONTROLS "FA and FB are DIVISION SIGN and PLUS-MINUS in the IBM table, MIDDLE DOT and SQUARE ROOT in glibc."},
    {"ibm-1129_P100-1997", "IBM1129", "", 0, 0, 0, 0, ""},
    {"ibm-1130_P100-1997", "IBM1130", "", 0, 0, 0, 0, ""},
    {"ibm-1132_P100-1998", "IBM1132", "70", 0, 0, 0, 0, "70 is KIP SIGN in the IBM table, a second U+006B in glibc."},
    {"ibm-1133_P100-1997", "IBM1133", "", 0, 0, 0, 0, ""},
    {"ibm-1137_P100-1999", "IBM1137", "", 0, 0, 0, 0, ""},
    {"ibm-1140_P100-1997", "IBM1140", "", 0, 1, 0, 0, OVERLINE},
    {"ibm-1141_P100-1997", "IBM1141", "", 0, 1, 0, 0, OVERLINE},
    {"ibm-1142_P100-1997", "IBM1142", "", 0, 1, 0, 0, OVERLINE},
    {"ibm-1143_P100-1997", "IBM1143", "", 0, 1, 0, 0, OVERLINE},
    {"ibm-1144_P100-1997", "IBM1144", "", 0, 1, 0, 0, OVERLINE},
    {"ibm-1145_P100-1997", "IBM1145", "", 0, 1, 0, 0, OVERLINE},
    {"ibm-1146_P100-1997", "IBM1146", "", 0, 1, 0, 0, OVERLINE},
    {"ibm-1147_P100-1997", "IBM1147", "", 0, 1, 0, 0, OVERLINE},
    {"ibm-1148_P100-1997", "IBM1148", "", 0, 1, 0, 0, OVERLINE},
    {"ibm-1149_P100-1997", "IBM1149", "", 0, 1, 0, 0, OVERLINE},
    {"ibm-1153_P100-1999", "IBM1153", "", 0, 1, 0, 0, OVERLINE},
    {"ibm-1154_P100-1999", "IBM1154", "", 0, 0, 0, 0, ""},
    {"ibm-1155_P100-1999", "IBM1155", "9A", 0, 0, 0, 0, "9A is TURKISH LIRA SIGN in the IBM table, U+00AA in glibc."},
    {"ibm-1156_P100-1999", "IBM1156", "", 0, 0, 0, 0, ""},
    {"ibm-1157_P100-1999", "IBM1157", "", 0, 1, 0, 0, OVERLINE},
    {"ibm-1158_P100-1999", "IBM1158", "", 0, 0, 0, 0, ""},
    {"ibm-1160_P100-1999", "IBM1160", "", 1, 0, 0, 0,
     "U+0E4B has two bytes; the encoder writes the higher, glibc the lower."},
    {"ibm-1162_P100-1999", "IBM1162", "", 0, 0, 0, 0, ""},
    {"ibm-1164_P100-1999", "IBM1164", "", 0, 2, 0, 0, OVERLINE "glibc also writes U+00D0 one way, as the byte of U+0110."},
    {"ibm-4517_P100-2005", "IBM4517", "", 0, 122, 0, 0, ARABIC_FORMS},
    {"ibm-4899_P100-1998", "IBM4899", "", 0, 0, 0, 0, ""},
    {"ibm-4909_P100-1999", "IBM4909", "", 0, 2, 0, 0, "glibc writes U+00B7 and U+03D5 one way."},
    {"ibm-4971_P100-1999", "IBM4971", "", 0, 2, 0, 0, "glibc writes U+00B7 and U+03D5 one way, as the bytes of U+0387 and U+03C6."},
    {"ibm-12712_P100-1998", "IBM12712", "", 0, 0, 0, 0, ""},
    {"ibm-16804_X110-1999", "IBM16804", "", 0, 93, 0, 0, ARABIC_FORMS},
    {"KOI8-R", "KOI8-R", "", 0, 0, 0, 0, ""},
    {"KOI8-U", "KOI8-U", "", 0, 0, 0, 0, ""},
    {"ibm-1051_P100-1995", "HP-ROMAN8", "A0 A9 AF-B0 B3 F3 F6", 0, 0, 0, 0,
     "The IBM table of HP Roman-8 leaves A0 empty and repeats U+0060, U+00A3 and U+002D at A9, AF and F6, where "
     "glibc has U+00A0, U+02CB, U+20A4 and U+2014; at B0, B3 and F3 it has U+203E, U+02DA and U+03BC, glibc "
     "U+00AF, U+00B0 and U+00B5."},
    {"ebcdic-xml-us", "IBM037", "15 9F", 0, 0, 0, 0,
     "the XML table reads 15 as LINE FEED and 9F as the euro; IBM037 has NEL and U+00A4."},
    {"US-ASCII", "ANSI_X3.4-1968", "", 0, 0, 0, 0, ""},
    {"ISO-8859-1", "ISO-8859-1", "", 0, 0, 0, 0, ""},
};

// Sets glibc has no converter for.
const char* const kNoCounterpart[] = {
    "macos-6_2-10.4", "macos-35-10.2", "ibm-720_P100-1997", "ibm-867_P100-1998", "ibm-1006_P100-1995",
    "ibm-1098_P100-1995", "ibm-1131_P100-1997", "ibm-1276_P100-1995", "ibm-5123_P100-1999", "ibm-8482_P100-1999",
    "ibm-9067_X100-2005",
};


// Codes each multi-byte set is checked over, besides every single byte.
enum class Codes { TwoByte, EucJp, Gb18030, Utf8, Utf16 };

// Joins the expected differences of a set to the enumeration of its codes. The order of that
// enumeration decides which differing codes form a run, so changing it can change the expected
// decodeDiffs.
struct MultiCheck {
  SetCheck check;
  Codes codes;
};

// Plain UTF-16 has no row, since its byte-order mark belongs to a text and not to one code;
// Utf16Mark compares it.
const MultiCheck kMultiChecks[] = {
    {{"GB18030", "GB18030", MULTI_GB18030}, Codes::Gb18030},
    {{"GBK", "GBK", MULTI_GBK}, Codes::TwoByte},
    {{"Big5", "BIG5", MULTI_BIG5}, Codes::TwoByte},
    {{"EUC-JP", "EUC-JP", MULTI_EUCJP}, Codes::EucJp},
    {{"Shift_JIS", "SHIFT_JIS", MULTI_SJIS}, Codes::TwoByte},
    {{"UTF-8", "UTF-8", MULTI_UTF8}, Codes::Utf8},
    {{"UTF-16BE", "UTF-16BE", MULTI_UTF16}, Codes::Utf16},
    {{"UTF-16LE", "UTF-16LE", MULTI_UTF16}, Codes::Utf16},
};

// Owns one glibc conversion descriptor. Helpers take the object by reference, because a copy would
// close the same descriptor a second time.
class Iconv {
 public:
  // The target comes first, as in iconv_open: Iconv("UTF-32LE", "CP1250") reads CP1250 bytes and
  // writes UTF-32LE.
  Iconv(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Iconv() {
    if (ok()) iconv_close(cd_);
  }
  // iconv_open reports an unknown set with the value -1 cast to iconv_t, not with null. The other
  // methods may use cd_ only when this holds.
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // The whole input converted, or false; irreversible tells a one-way conversion.
  bool convert(std::string_view in, std::string& out, bool& irreversible) {
    // A call without buffers puts the descriptor back into its initial state, so a code that
    // failed or was cut short in the last call can't affect this one.
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    // iconv takes a char** for its input, though it only moves the pointer and does not write to
    // the text.
    char* ip = const_cast<char*>(in.data());
    size_t il = in.size();
    // Enough for the single codes and short texts of these tests. A result that doesn't fit makes
    // iconv return -1, and the conversion counts as failed.
    char buf[64];
    char* op = buf;
    size_t ol = sizeof buf;
    // The result is the number of characters converted irreversibly, or -1 for input that is
    // invalid or incomplete.
    size_t r = iconv(cd_, &ip, &il, &op, &ol);
    // The second call, without input, writes out what the converter still holds. glibc's CP1255
    // and CP1258 keep back a base letter in case a combining mark follows; without this call such
    // a letter, standing alone, would give an empty result and look like an unassigned byte.
    if (r == static_cast<size_t>(-1) || iconv(cd_, nullptr, nullptr, &op, &ol) == static_cast<size_t>(-1)) return false;
    out.assign(buf, op);
    irreversible = r > 0;
    return true;
  }

 private:
  iconv_t cd_;
};

// Lies above U+10FFFF, so it equals no character. If both sides give kNone for a code, they agree
// that it is not one character, and no difference is recorded.
constexpr char32_t kNone = 0xFFFFFFFF;

// The one character a code stands for, or kNone.
char32_t OurChar(const Decoder& d, std::string_view code) {
  // Decode reads just the first character of the bytes, so the size test rejects a code of which
  // only a part was used. In Shift_JIS, B1 is a character by itself: B1 41 gives size 1 instead of
  // 2 and so kNone. The status is needed too, since an invalid single byte also reports size 1,
  // with U+FFFD as its rune.
  Decoded r = d.Decode(code);
  return r.status == Status::Success && r.size == code.size() ? r.rune : kNone;
}

char32_t TheirChar(Iconv& toUtf32, std::string_view code) {
  std::string out;
  bool irr;
  // Four bytes are exactly one UTF-32 character. A code that glibc reads as two, such as B1 41 in
  // Shift_JIS, gives eight bytes and becomes kNone, the same rule as in OurChar.
  if (!toUtf32.convert(code, out, irr) || out.size() != 4) return kNone;
  const auto* u = reinterpret_cast<const uint8_t*>(out.data());
  // Put together byte by byte, so the machine's order doesn't matter: AC 20 00 00 gives 0x20AC.
  // The casts keep the shift by 24 out of signed int.
  return char32_t(u[0]) | char32_t(u[1]) << 8 | char32_t(u[2]) << 16 | char32_t(u[3]) << 24;
}

// Calls f with codes in a fixed order, single bytes first. Compare builds its runs from
// neighbouring calls, so "consecutive" means consecutive here. For a single-byte set kind has no
// effect.
void ForEachCode(Codes kind, bool multi, const std::function<void(const std::string&)>& f) {
  for (int b = 0; b < 256; b++) f(std::string(1, char(b)));
  if (!multi) return;
  // Goes through all 256 second bytes, including those that can't be a trail byte, so that codes
  // one side wrongly accepts are found as well.
  auto two = [&](int lo, int hi) {
    for (int a = lo; a <= hi; a++)
      for (int b = 0; b < 256; b++) f(std::string{char(a), char(b)});
  };
  switch (kind) {
    case Codes::TwoByte:
      two(0x80, 0xFF);
      break;
    case Codes::EucJp:
      two(0x80, 0xFF);
      // The three-byte codes: 8F and then two bytes from A1 to FE, 94 * 94 = 8836 in all.
      for (int a = 0xA1; a <= 0xFE; a++)
        for (int b = 0xA1; b <= 0xFE; b++) f(std::string{char(0x8F), char(a), char(b)});
      break;
    case Codes::Gb18030:
      two(0x81, 0xFE);
      // Four-byte codes by linear index, the inverse of the idx formula in Gb18030Codec::Decode.
      // The last one, 1237575, is E3 32 9A 35: 98 * 12600 leaves 2775, which gives 2, then 123757
      // % 126 = 25 and last digit 5. That is U+10FFFF.
      for (uint32_t i = 0; i <= 1237575; i++) {
        // 39419 (84 31 A4 39, U+FFFF) is the last index used before the jump, and 189000 gives 90
        // 30 81 30. The unassigned indexes between them are not visited.
        if (i == 39420) i = 189000;  // from the end of the BMP to U+10000
        f(std::string{char(i / 12600 + 0x81), char(i / 1260 % 10 + 0x30), char(i / 10 % 126 + 0x81), char(i % 10 + 0x30)});
      }
      break;
    case Codes::Utf8:
      // The two-byte codes up to U+07FF are among these pairs, so the next loop can start at
      // U+0800.
      two(0x80, 0xFF);
      for (char32_t u = 0x800; u < 0x110000; u++) f(testing::Utf8(u));
      // ED A0 80 would be the surrogate U+D800 and E0 80 80 an overlong form; with a lead from F0
      // to F4 the three bytes are a sequence cut short. Both decoders have to reject the same
      // ones.
      for (int a = 0xE0; a <= 0xF4; a++)  // bad and surrogate sequences
        for (int b = 0x80; b <= 0xBF; b++) f(std::string{char(a), char(b), char(0x80)});
      break;
    case Codes::Utf16:
      // All 65536 byte pairs, thus each 16-bit unit in either byte order. Lone surrogates are
      // among them.
      two(0x00, 0xFF);
      // The step of 7F picks 17 first units, D800 to DFF0, from both surrogate halves. Each is
      // paired with all 2048 second units, 34816 codes in place of about four million.
      for (int hi = 0xD800; hi <= 0xDFFF; hi += 0x7F)  // surrogates in both orders, sampled
        for (int lo = 0xD800; lo <= 0xDFFF; lo++) f(std::string{char(hi >> 8), char(hi), char(lo >> 8), char(lo)});
      break;
  }
}

// Differences found, in the notation of the tables.
struct Found {
  std::string decodeDiffs;
  int twoCodes = 0, iconvOneWay = 0, iconvComposes = 0, ourOneWay = 0;
  // Encodings that fit none of the four kinds. Check turns each into a failure, and Compare stops
  // collecting at 20 so that a broken set doesn't flood the output.
  std::vector<std::string> unexplained;
};

// ToHex puts spaces between bytes, but in decodeDiffs a space separates entries, so A1 C0 has to
// become A1C0.
std::string CodeHex(std::string_view code) {
  std::string s = testing::ToHex(code);
  s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
  return s;
}

// Finds the differences between one set and glibc's. Decoding has to be compared first, because it
// fills the set of characters that the encoding pass leaves out.
Found Compare(const SetCheck& c, Codes kind, bool multi) {
  Found f;
  // The results are dereferenced at once, so c.set has to be a name the library knows.
  Decoder d = *NewDecoder(c.set);
  Encoder e = *NewEncoder(c.set);
  // UTF-32LE gives every character four bytes and, unlike plain UTF-32, no byte-order mark, so one
  // code can be compared with one character.
  Iconv dec("UTF-32LE", c.iconv), enc(c.iconv, "UTF-32LE");
  EXPECT_TRUE(dec.ok() && enc.ok()) << c.iconv;
  // EXPECT_TRUE only records the failure and goes on. Returning here keeps iconv from being called
  // with an invalid descriptor.
  if (!dec.ok() || !enc.ok()) return f;

  // Decoding: differing codes, runs of consecutive ones (in enumeration order) written a-b.
  std::set<char32_t> mirrored;
  std::string runStart, runEnd;
  // inRun tells that runStart and runEnd hold a run not yet written; prevDiff tells whether the
  // code just before differed. A finished run stays pending until the next one starts or the
  // enumeration ends.
  bool inRun = false, prevDiff = false;
  auto flush = [&] {
    if (!inRun) return;
    if (!f.decodeDiffs.empty()) f.decodeDiffs += ' ';
    f.decodeDiffs += runStart == runEnd ? runStart : runStart + "-" + runEnd;
    inRun = false;
  };
  ForEachCode(kind, multi, [&](const std::string& code) {
    char32_t ours = OurChar(d, code), theirs = TheirChar(dec, code);
    bool diff = ours != theirs;
    if (diff) {
      // Both readings are noted, as each side will encode these characters differently too. kNone
      // may get in as well, without effect, since the encoding loop stays below it.
      mirrored.insert(ours);
      mirrored.insert(theirs);
      std::string h = CodeHex(code);
      // A difference after an equal code starts a new run and first writes the pending one. For
      // Big5's A1C2, A1C3 and A1C5: C2 starts a run, C3 extends it, C4 is equal, and C5 writes
      // "A1C2-A1C3" and starts its own.
      if (!prevDiff) {
        flush();
        runStart = h;
        inRun = true;
      }
      runEnd = h;
    }
    // Has to be set for equal codes too, or runs with equal codes between them would merge into
    // one.
    prevDiff = diff;
  });
  // No later difference follows the last run, so it has to be written here.
  flush();

  // Encoding: every character that either side encodes.
  char32_t limit = multi ? 0x110000 : 0x10000;
  for (char32_t u = 0; u < limit; u++) {
    // Surrogates are not characters and have no valid UTF-32 form to give to glibc.
    if (u >= 0xD800 && u <= 0xDFFF) continue;
    // Eight bytes hold the longest code of these sets, four bytes. With too little room Encode
    // would report NoRoom, which below would pass for a missing code.
    uint8_t room[8];
    Encoded r = e.Encode(room, u);
    // An empty string stands for "no code". For a character it can't encode, the encoder may still
    // write a replacement byte, as GbkCodec does with 1A, so the bytes count only on Success.
    std::string ours = r.status == Status::Success ? std::string(reinterpret_cast<char*>(room), r.size) : "";
    std::string theirs;
    bool irreversible = false;
    // Takes the bytes of u as they lie in memory. This is UTF-32LE only on a little-endian
    // machine, which these tests assume.
    std::string in(reinterpret_cast<const char*>(&u), 4);
    if (!enc.convert(in, theirs, irreversible)) theirs.clear();
    // A mirrored character is already accounted for by decodeDiffs. In macos-0_2-10.2 byte C6 is
    // U+2206 here and U+0394 in glibc, so both are skipped and the row's counts stay 0.
    if (ours == theirs || mirrored.count(u)) continue;
    // True if our code decodes to the same character again. It is false for U+E78D in GB18030: it
    // is written as A6D9, which stands for another character, so with nothing from glibc it counts
    // as ourOneWay.
    bool oursBack = !ours.empty() && OurChar(d, ours) == u;
    bool theirsBack = !theirs.empty() && TheirChar(dec, theirs) == u;
    // The first kind that fits is counted. Two codes means that both sides read both codes as u.
    // In the composing case windows-1258 writes U+1EA4 as C2 EC, and C2 alone reads as U+00C2.
    // Output of several bytes is proof enough in a single-byte set; in a multi-byte set it is
    // normal, so there glibc must also have called the conversion irreversible.
    if (oursBack && theirsBack && OurChar(d, theirs) == u && TheirChar(dec, ours) == u)
      f.twoCodes++;
    else if (!ours.empty() && !oursBack && theirs.empty())
      f.ourOneWay++;
    else if (ours.empty() && !theirs.empty() && !theirsBack && TheirChar(dec, theirs) != kNone)
      f.iconvOneWay++;
    else if (ours.empty() && !theirs.empty() && (irreversible || !multi) && theirs.size() > 1 &&
             TheirChar(dec, theirs.substr(0, theirs.size() - 1)) != kNone)
      f.iconvComposes++;
    else if (f.unexplained.size() < 20) {
      char buf[96];
      std::snprintf(buf, sizeof buf, "U+%04X ours [%s] glibc [%s]", uint32_t(u), testing::ToHex(ours).c_str(),
                    testing::ToHex(theirs).c_str());
      f.unexplained.push_back(buf);
    }
  }
  return f;
}

void Check(const SetCheck& c, Codes kind, bool multi) {
  Found f = Compare(c, kind, multi);
  // Printed before the expectations and for every set, differing or not, in the form of a table
  // row. The reason is left as "..." and has to be written by hand.
  if (std::getenv("ZERL_ICONV_DUMP"))
    std::printf("{\"%s\", \"%s\", \"%s\", %d, %d, %d, %d, ...}\n", c.set, c.iconv, f.decodeDiffs.c_str(), f.twoCodes,
                f.iconvOneWay, f.iconvComposes, f.ourOneWay);
  EXPECT_EQ(f.decodeDiffs, c.decodeDiffs) << c.set << ": codes read differently";
  EXPECT_EQ(f.twoCodes, c.twoCodes) << c.set;
  EXPECT_EQ(f.iconvOneWay, c.iconvOneWay) << c.set;
  EXPECT_EQ(f.iconvComposes, c.iconvComposes) << c.set;
  EXPECT_EQ(f.ourOneWay, c.ourOneWay) << c.set;
  // These fail whatever the counts say, so a new kind of difference can't be accepted by changing
  // a number in a row.
  for (const auto& u : f.unexplained) ADD_FAILURE() << c.set << ": unexplained encoding " << u;
  // *c.decodeDiffs is the first character of the string, which is 0 when the string is empty.
  bool differs = *c.decodeDiffs || c.twoCodes || c.iconvOneWay || c.iconvComposes || c.ourOneWay;
  // Works in both directions: a listed difference without a reason fails, and so does a reason
  // left behind after its difference was removed.
  EXPECT_EQ(differs, *c.why != 0) << c.set << ": every listed difference has its reason";
}

TEST(Iconv, SingleByteSets) {
  // Codes::TwoByte is only a filler here, because with multi false the enumeration ends after the
  // single bytes.
  for (const auto& c : kChecks) Check(c, Codes::TwoByte, false);
}

TEST(Iconv, MultiByteSets) {
  for (const auto& m : kMultiChecks) Check(m.check, m.codes, true);
}

TEST(Iconv, EverySetIsCompared) {
  // Being a std::set, it sorts the names and drops repeated ones. The comparison below is by
  // position, so CharsetNames has to return its names in the same byte order.
  std::set<std::string> covered;
  for (const auto& c : kChecks) covered.insert(c.set);
  for (const auto& m : kMultiChecks) covered.insert(m.check.set);
  for (const char* n : kNoCounterpart) covered.insert(n);
  covered.insert("UTF-16");  // compared apart: its mark
  std::vector<std::string> names = CharsetNames();
  // Fails both for a set that no table mentions and for a table name that the library doesn't
  // have.
  EXPECT_EQ(std::vector<std::string>(covered.begin(), covered.end()), names);
}

// UTF-16 with its byte-order mark, as whole texts.
TEST(Iconv, Utf16Mark) {
  // glibc reads a text without a mark in the machine's order (little-endian here); the set reads it
  // big-endian, as UTF-16BE.
  const struct {
    std::string in;
    // The converter that reads the text as our set does. The text without a mark needs UTF-16BE,
    // since glibc's UTF-16 would take 00 41 as U+4100.
    const char* glibc;
  } cases[] = {{testing::Hex("FE FF 00 41 D8 3D DE 00"), "UTF-16"},
               {testing::Hex("FF FE 41 00 3D D8 00 DE"), "UTF-16"},
               {testing::Hex("00 41 4E 00"), "UTF-16BE"}};
  for (const auto& c : cases) {
    Iconv dec("UTF-8", c.glibc);  // a new one each time: glibc keeps the byte order across resets
    std::string theirs;
    bool irr;
    // ASSERT, because after a failed conversion theirs has no result to compare with.
    ASSERT_TRUE(dec.convert(c.in, theirs, irr));
    EXPECT_EQ(NewDecoder("UTF-16")->ConvertString(c.in), theirs) << testing::ToHex(c.in);
  }
  // glibc writes the mark and the text in the machine's order (little-endian here); the set
  // writes both big-endian.
  Iconv enc("UTF-16", "UTF-8");
  std::string theirs;
  bool irr;
  ASSERT_TRUE(enc.convert("A\U0001F600", theirs, irr));
  EXPECT_EQ(testing::ToHex(theirs), "FF FE 41 00 3D D8 00 DE");
  // U+1F600 less 0x10000 is 0xF600; its upper ten bits, 3D, give D83D and its lower ten, 200, give
  // DE00. Both outputs hold these units, with their bytes in opposite order.
  EXPECT_EQ(testing::ToHex(NewEncoder("UTF-16")->ConvertString("A\U0001F600")), "FE FF 00 41 D8 3D DE 00");
}

}  // namespace
}  // namespace zerl::charset
