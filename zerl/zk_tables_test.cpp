// The zk and sqlzk script tables: their names and kinds against the toolkit's list, the two keys
// of each table, and scripts that use every area of the toolkit through "zk" and "sqlzk".
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "zerl/exports.h"
#include "zk/logdebug.h"
#include "zk/timeutil.h"

namespace zerl {
namespace {

using Kind = host::Table::Kind;

const int kUtc = (setenv("TZ", "UTC", 1), 0);

// Every function of the toolkit, by area.
const char* const kZkFunctions[] = {
    // error text convention
    "ErrStrF", "ErrToStr", "ErrToStrF", "ErrorStringToError", "ErrorToString", "GenerateErrorString",
    "GenerateErrorStringF", "GetErrorString", "GetErrorStringSafely", "IsErrorString",
    // QZString result
    "CreateString", "CreateStringEmpty", "CreateStringError", "CreateStringErrorF",
    "CreateStringErrorFromQZError", "CreateStringSimple", "CreateStringSuccess", "CreateStringWithObject",
    "GenerateErrorStringFQZ", "GenerateErrorStringQZ", "LoadStringQZ", "RegFindFirstQZ",
    // string helpers
    "Contains", "ContainsIgnoreCase", "EndsWith", "EndsWithIgnoreCase", "EnsureValidFileNameX",
    "FindFirstDiffIndex", "FindSamePrefix", "GetSliceMaxLen", "InStrings", "IsEmptyTrim", "IsValidEmail",
    "JoinLines", "JoinLinesBySeparator", "RemoveBOM", "Replace", "Split", "SplitLines",
    "SplitLinesRemoveEmpty", "SplitN", "StartsWith", "StartsWithBOM", "StartsWithDigit",
    "StartsWithIgnoreCase", "StartsWithUpper", "StringReplace", "ToLower", "ToUpper", "Trim", "TrimCharSet",
    // regular-expression helpers
    "RegContains", "RegFindAll", "RegFindAllGroups", "RegFindFirst", "RegFindFirstIndex", "RegMatch",
    "RegReplace", "RegStartsWith",
    // collections, list helpers, QZResult and the global environment set
    "ByteSliceToStringDec", "ContainsIn", "ContainsInStringList", "CreateQZCollection",
    "DeleteItemInInt64Array", "DeleteItemInIntArray", "DeleteItemInStringArray", "GetGlobalEnvList",
    "GetGlobalEnvString", "GetOSArgs", "GetStringSliceFilled", "GetValueOfMSS", "HasGlobalEnv",
    "IndexInStringList", "IndexInStringListFromEnd", "Int64ArrayToFloat64Array", "Len64",
    "QZResultFromString", "QZResultFromStringE", "RemoveGlobalEnv", "RemoveItemsInArray", "SetGlobalEnv",
    // shared variable store, values by reflection and deep copy
    "BitXor", "CreateSimpleEvent", "DeepClone", "DeepCopyFromTo", "GetValue", "GetVar",
    "IsFloat64NearlyEqual", "KindOfValueReflect", "ParseHexColor", "SetValue", "SetVar", "TypeOfValue",
    "TypeOfValueReflect",
    // command-line parameters and switches
    "AnalyzeCommandLineParamter", "GetAllOSParameters", "GetAllParameters", "GetAllSwitches",
    "GetParameterByIndexWithDefaultValue", "GetSwitchWithDefaultInt64Value", "GetSwitchWithDefaultIntValue",
    "GetSwitchWithDefaultValue", "IfSwitchExists", "IfSwitchExistsWhole", "ParseCommandLine",
    // console output, error printing and exits
    "CheckErr", "CheckErrCompact", "CheckErrf", "CheckError", "CheckErrorFunc", "CheckErrorString", "Errf",
    "FatalErr", "FatalErrf", "Fatalf", "Fpl", "Fpr", "Pl", "PlAndExit", "PlErr", "PlErrAndExit",
    "PlErrSimple", "PlErrSimpleAndExit", "PlErrString", "PlErrWithPrefix", "PlNow", "PlQZErr",
    "PlSimpleErrorString", "PlVerbose", "Pln", "Plv", "PlvWithError", "Plvs", "Plvsr", "Pr", "Prf", "Printf",
    "Printfln", "Prl", "Spr",
    // console input, environment and folders
    "EnsureMakeDirs", "EnsureMakeDirsE", "GetApplicationPath", "GetCurrentDir", "GetEnv",
    "GetInputBufferedScan", "GetInputPasswordf", "GetInputf", "GetOSName", "GetRuntimeStack", "GetUserInput",
    "JoinPath", "SleepMilliSeconds", "SleepSeconds",
    // time helpers
    "FormatTime", "GetNowDateString", "GetNowMinutesInDay", "GetNowTimeOnlyStringBeijing", "GetNowTimeString",
    "GetNowTimeStringFormal", "GetNowTimeStringFormat", "GetNowTimeStringHourMinute",
    "GetTimeFromUnixTimeStamp", "GetTimeFromUnixTimeStampMid", "GetTimeStamp", "GetTimeStampMid",
    "GetTimeStampNano", "GetTimeStringDiffMS", "IsYesterday", "NowToFileName", "NowToStrUTC", "StrToTime",
    "StrToTimeByFormat", "StrToTimeCompact", "StrToTimeCompactNoError",
    // random numbers and shuffles
    "CalCosineSimilarityBetweenFloatsBig", "Float32ArrayToFloat64Array", "GenerateRandomFloats",
    "GenerateRandomString", "GetRandomInt64InRange", "GetRandomInt64LessThan", "GetRandomIntInRange",
    "GetRandomIntLessThan", "GetRandomSubDualList", "GetRandomizeInt64ArrayCopy", "GetRandomizeIntArrayCopy",
    "GetRandomizeStringArrayCopy", "JoinDualList", "NewRandomGenerator", "Randomize", "ShuffleStringArray",
    // conversions and number formatting
    "ByteToHex", "Float64ToStr", "FormatStringSliceSlice", "Int64ToStr", "IntToKMGT", "IntToStr", "IntToWYZ",
    "StrToBool", "StrToFloat64", "StrToFloat64WithDefaultValue", "StrToInt", "StrToInt64WithDefaultValue",
    "StrToIntPositive", "StrToIntWithDefaultValue",
    // whole files
    "AppendStringToFile", "IfFileExists", "IsDirectory", "IsFile", "LoadBytes", "LoadBytesFromFileE",
    "LoadStringFromFile", "LoadStringFromFileB", "LoadStringFromFileE", "LoadStringFromFileWithDefault",
    "SaveStringToFile", "SaveStringToFileE",
    // paths, file names and file lists
    "AddLastSubString", "GenerateFileListInDir", "GenerateFileListRecursively",
    "GenerateFileListRecursivelyWithExclusive", "GetAvailableFileName", "GetDirOfFilePath", "GetFileExt",
    "GetFilePathSeperator", "GetLastComponentOfFilePath", "RemoveFile", "RemoveFileExt",
    "RemoveLastSubString",
    // line-list, dual-line-list and simple map text formats
    "AppendDualLineList", "AppendSimpleMapFromFile", "LoadDualLineList", "LoadDualLineListFromString",
    "LoadJSONMapStringFloat64ArrayFromFile", "LoadSimpleMapFromDir", "LoadSimpleMapFromFile",
    "LoadSimpleMapFromFileE", "LoadSimpleMapFromString", "LoadSimpleMapFromStringE", "LoadStringList",
    "LoadStringListAsMap", "LoadStringListAsMapRemoveEmpty", "LoadStringListBuffered",
    "LoadStringListFromFile", "LoadStringListRemoveEmpty", "ReadLineFromBufioReader",
    "RemoveDuplicateInDualLineList", "ReplaceLineEnds", "RestoreLineEnds", "SaveDualLineList",
    "SaveSimpleMapToFile", "SaveStringList", "SaveStringListBuffered", "SaveStringListBufferedByRange",
    "SaveStringListWin", "SimpleMapToString",
    // base folder, temporary files, file copy and processes
    "CopyFile", "CreateTempFile", "EnsureBasePath", "Exit", "GetCurrentThreadID",
    "RunWinFileWithSystemDefault", "SystemCmd",
    // log file, debug buffer and clipboard
    "AddDebug", "AddDebugF", "ClearDebug", "GetClipText", "GetClipboardTextDefaultEmpty",
    "GetClipboardTextWithDefault", "GetDebug", "GetTextFromFileOrClipboard", "LogWithTime",
    "LogWithTimeCompact", "SetClipText", "SetLogFile",
    // Base64, hex, MD5 and the text escapes
    "BytesToHex", "DecodeFromBase64", "DecodeStringCustom", "DecodeStringSimple", "DecodeStringUnderline",
    "EncodeStringCustom", "EncodeStringCustomEx", "EncodeStringSimple", "EncodeStringUnderline",
    "EncodeToBase64", "GetRandomByte", "HexToBytes", "HexToInt", "MD5Encrypt",
    // JSON helpers
    "FromJSON", "FromJSONWithDefault", "GetJSONNode", "GetJSONNodeAny", "GetJSONSubNode", "GetJSONSubNodeAny",
    "GetMSIStringWithDefault", "JSONToMapStringFloat64Array", "JSONToMapStringString", "JSONToObject",
    "JSONToObjectE", "JSONToStringArray", "LoadJSONFromFile", "LoadMSSFromJSONFile", "MSSFromJSON",
    "ObjectToJSON", "ObjectToJSONIndent", "SafelyGetFloat64ForKeyWithDefault",
    "SafelyGetIntForKeyWithDefault", "SafelyGetStringForKeyWithDefault", "SaveJSONIndentToFile",
    "SaveJSONToFile", "SaveMSSToJSONFile", "ToJSON", "ToJSONIndent", "ToJSONIndentWithDefault",
    "ToJSONWithDefault",
    // XML helpers
    "EncodeToXMLString", "FlattenXML", "GetMSSArrayFromXML", "GetMSSFromXML", "ReshapeXML",
    // HTTP reply helpers
    "GenerateJSONPResponse", "GenerateJSONPResponseWith2Object", "GenerateJSONPResponseWith3Object",
    "GenerateJSONPResponseWithObject", "GetFormValueWithDefaultValue", "GetSuccessValue",
    // SSH client and SMTP authentication
    "GetLoginAuth", "GetPlainAuth", "NewSSHClient",
    // script ciphers: data and text forms
    "DecryptDataByQZDEE", "DecryptDataByQZDEF", "DecryptStringByQZDEE", "DecryptStringByQZDEF",
    "DecryptStringByQZTE", "EncryptDataByQZDEE", "EncryptDataByQZDEF", "EncryptStringByQZDEE",
    "EncryptStringByQZDEF", "EncryptStringByQZTE", "SumBytes",
    // cipher stream and file forms
    "DecryptFileByQZDEF", "DecryptFileByQZDEFS", "DecryptFileByQZDEFStream", "DecryptFileByQZDEFStreamS",
    "DecryptStreamByQZDEF", "EncryptFileByQZDEF", "EncryptFileByQZDEFS", "EncryptFileByQZDEFStream",
    "EncryptFileByQZDEFStreamS", "EncryptFileByQZDEFWithHeader", "EncryptStreamByQZDEF",
    // AES-128-CBC and PKCS#7
    "AESDecrypt", "AESEncrypt", "Pkcs7Padding",
    // URL helpers and the HTTP client helpers
    "AnalyzeURLParams", "DownloadBytes", "DownloadFile", "DownloadPage", "DownloadPageByMap",
    "DownloadPageUTF8", "GetLastComponentOfUrl", "JoinURL", "PostRequest", "PostRequestBytesWithCookieX",
    "PostRequestBytesWithMSSHeaderX", "PostRequestBytesX", "PostRequestX", "UrlDecode", "UrlEncode",
    "UrlEncode2",
    // character-set conversions
    "ConvertStringToUTF8", "ConvertToGB18030", "ConvertToGB18030Bytes", "ConvertToUTF8",
    // SQL helpers
    "GetDBConnection", "GetDBResultArray", "GetDBResultString", "GetDBRowCount", "GetDBRowCountCompact",
};

struct Named {
  const char* name;
  Kind kind;
};
const Named kZkOthers[] = {
    {"DebugModeG", Kind::Var},         {"GlobalEnvSetG", Kind::Var},     {"TimeFormat", Kind::Var},
    {"TimeFormatCompact", Kind::Var},  {"TimeFormatCompact2", Kind::Var}, {"TimeFormatMS", Kind::Var},
    {"QZDEF_BUFFER_LEN", Kind::Untyped}, {"QZString", Kind::Type},        {"QZStringArray", Kind::Type},
    {"QZCollection", Kind::Type},      {"QZResult", Kind::Type},         {"QZStringSlice", Kind::Type},
    {"SimpleEvent", Kind::Type},       {"RandomX", Kind::Type},          {"LoginAuth", Kind::Type},
    {"PlainAuth", Kind::Type},         {"ServerInfo", Kind::Type},       {"ExitCallback", Kind::Type},
};

const char* const kSqlzkFunctions[] = {"ConnectDB", "ConnectDBNoPing", "ExecV", "OneLineRecordToMap", "QueryDBCount",
                                       "QueryDBI", "QueryDBNS", "QueryDBNSS", "QueryDBS", "QueryDBString"};

std::string kind_name(Kind k) {
  switch (k) {
    case Kind::Func: return "function";
    case Kind::Var: return "variable";
    case Kind::Const: return "typed constant";
    case Kind::Untyped: return "untyped constant";
    case Kind::Type: return "type";
    case Kind::Interface: return "interface";
    case Kind::Source: return "declared";
  }
  return "?";
}

// Compares a table's keys with the expected names and kinds: none missing, none extra.
void expect_table(const host::Table& t, const std::vector<Named>& want) {
  std::set<std::string> wanted;
  std::vector<std::string> missing, wrong;
  for (const Named& n : want) {
    wanted.insert(n.name);
    Kind k;
    if (!t.kind_of(n.name, &k)) {
      missing.push_back(n.name);
    } else if (k != n.kind) {
      wrong.push_back(std::string(n.name) + " is a " + kind_name(k) + ", not a " + kind_name(n.kind));
    }
  }
  std::vector<std::string> extra;
  for (auto& n : t.names())
    if (!wanted.count(n)) extra.push_back(n);
  auto join = [](const std::vector<std::string>& v) {
    std::string s;
    for (auto& x : v) s += " " + x;
    return s;
  };
  EXPECT_TRUE(missing.empty()) << "missing:" << join(missing);
  EXPECT_TRUE(extra.empty()) << "extra:" << join(extra);
  EXPECT_TRUE(wrong.empty()) << join(wrong);
  EXPECT_TRUE(t.errors().empty()) << t.errors().front();
}

TEST(ZkTables, NamesAndKinds) {
  std::vector<Named> zk;
  for (const char* f : kZkFunctions) zk.push_back({f, Kind::Func});
  EXPECT_EQ(zk.size(), 380u);
  for (const Named& n : kZkOthers) zk.push_back(n);
  EXPECT_EQ(zk.size(), 398u);
  expect_table(*make_zk_table(), zk);

  std::vector<Named> sq;
  for (const char* f : kSqlzkFunctions) sq.push_back({f, Kind::Func});
  expect_table(*make_sqlzk_table(), sq);
}

TEST(ZkTables, OneTableUnderTwoKeys) {
  host::Registry r;
  register_zk_tables(r);
  EXPECT_EQ(r.at("zk"), r.at(zk_long_key()));
  EXPECT_EQ(r.at("sqlzk"), r.at(sqlzk_long_key()));
  EXPECT_EQ(zk_long_key(), "code.morvik.dev/morvik/zk");
  // The two short keys are the only aliases: every other key holds a table of its own.
  std::map<const host::Table*, int> keys;
  for (auto& [k, t] : r) keys[t.get()]++;
  for (auto& [t, n] : keys) EXPECT_EQ(n, t->package_name() == "zk" || t->package_name() == "sqlzk" ? 2 : 1);
}

// An interpreter over the toolkit tables; standard output of a run is captured. Interpreters are
// kept to the end of the process: type descriptors are shared between them by spelling.
struct Script : ::testing::Test {
  host::Registry registry;
  Interpreter& in = *new Interpreter;
  Script() {
    register_zk_tables(registry);
    in.use(host::provider(registry));
  }

  struct Run {
    std::string out, value, error;
    int exit_code = -1;  // -1: the script did not exit
  };
  Run run(const std::string& text, const std::string& file = "main.go") {
    std::fflush(stdout);
    char path[] = "/tmp/zk_tables_out_XXXXXX";
    int fd = mkstemp(path);
    int saved = dup(1);
    dup2(fd, 1);
    EvalResult r = in.eval(text, file);
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    close(fd);
    std::ifstream f(path);
    std::stringstream ss;
    ss << f.rdbuf();
    unlink(path);
    return {ss.str(), r.value_text, r.ok ? "" : r.error, r.exited ? r.exit_code : -1};
  }
  // The %v of the script text's last expression, or its error.
  std::string value(const std::string& body) {
    Run r = run(body);
    return r.error.empty() ? r.value : "error: " + r.error;
  }
};

TEST_F(Script, BothKeysSeeOneTable) {
  zk::DebugModeG = false;
  zk::ClearDebug();
  EXPECT_EQ(value("import \"zk\"\nzk.DebugModeG = true\nzk.AddDebug(\"short\")\nzk.DebugModeG"), "true");
  EXPECT_TRUE(zk::DebugModeG);
  EXPECT_EQ(value("import long \"code.morvik.dev/morvik/zk\"\nlong.AddDebug(\"long\")\nlong.DebugModeG = false\n"
                  "long.GetDebug()"),
            "short\nlong\n");
  EXPECT_FALSE(zk::DebugModeG);
  // One package: a type through one key is the type through the other.
  EXPECT_EQ(value("import \"fmt\"\nimport a \"zk\"\nimport b \"code.morvik.dev/morvik/zk\"\nvar r a.QZResult = b.QZResult{Status: \"ok\"}\n"
                  "var q *b.QZString = a.CreateStringSimple(\"x\")\nfmt.Sprintf(\"%T %T %v %v\", r, q, r.Status, q.String())"),
            "zk.QZResult *zk.QZString ok x");
}

TEST_F(Script, EdgeCasesOfTheTable) {
  struct Case {
    const char* what;
    const char* body;
    const char* want;
  } cases[] = {
      {"TimeFormat reaches StrToTime, not FormatTime",
       "zk.TimeFormat = \"2006/01/02\"\nt := zk.StrToTime(\"2020/01/02\", time.Time{})\n"
       "s := zk.FormatTime(t, \"\")\nzk.TimeFormat = \"2006-01-02 15:04:05\"\nfmt.Sprint(t.Unix(), \" \", s)",
       "1577923200 2020-01-02 00:00:00"},
      {"TimeFormatMS changes nothing else",
       "zk.TimeFormatMS = \"x\"\ns := zk.FormatTime(time.Unix(1, 0), \"\")\nzk.TimeFormatMS = \"2006-01-02 15:04:05.000\"\ns",
       "1970-01-01 00:00:01"},
      {"QZDEF_BUFFER_LEN as int, int64 and float64",
       "var a int = zk.QZDEF_BUFFER_LEN\nvar b int64 = zk.QZDEF_BUFFER_LEN\nvar c float64 = zk.QZDEF_BUFFER_LEN\n"
       "fmt.Sprintf(\"%T %T %T %v %v\", a, b, c, a+1, c/8)",
       "int int64 float64 1001 125"},
      {"QZResult composite literal and its JSON way back",
       "var r zk.QZResult = zk.QZResult{Status: \"success\", Value: \"42\"}\np := zk.QZResultFromString(zk.ObjectToJSON(r))\n"
       "q, err := zk.QZResultFromStringE(\"{\\\"status\\\":\\\"s\\\"}\")\n_, bad := zk.QZResultFromStringE(\"x\")\n"
       "fmt.Sprint(zk.ObjectToJSON(r), \" \", *p, \" \", q.Status, err, \" \", bad != nil, zk.QZResultFromString(\"[\") == nil)",
       "{\"Status\":\"success\",\"Value\":\"42\"} {success 42} s<nil> true true"},
      {"QZString methods on returned values",
       "s := zk.CreateStringSimple(\"  a b  \").Trim().Replace(\"a\", \"c\")\n"
       "fmt.Sprint(s.String(), \"|\", s.Length(), \"|\", zk.RegFindFirstQZ(\"ab12\", \"(\", 0).Error(), \"|\", "
       "zk.LoadStringQZ(\"/no/such/file\").ErrorString(), \"|\", zk.CreateStringErrorFromQZError(\"QZERROR:m\").IsError())",
       "c b|3|invalid pattern|file not exists|true"},
      {"a QZString used as an error prints through Error()",
       "var e error = zk.CreateStringError(\"bad\")\nfmt.Sprint(e, \" \", zk.CreateStringSimple(\"v\"))", "bad "},
      {"QZString JSON form",
       "fmt.Sprint(zk.CreateStringWithObject(\"v\", 3).JSONString(), zk.CreateStringError(\"e\").JSONString())",
       "{\"Err\":\"\",\"Obj\":3}{\"Err\":\"e\",\"Obj\":null}"},
      {"QZStringArray", "a := zk.QZStringArray{\"abc\"}\nfmt.Sprint(a.Contains(\"ABC\"), a.ContainsIgnoreCase(\"ABC\"))",
       "false true"},
      {"the other types: ExitCallback, SimpleEvent, RandomX, the authenticators, QZStringSlice",
       "import \"net/smtp\"\nvar f zk.ExitCallback = func() {}\nf()\ne := zk.CreateSimpleEvent(\"t\", \"v\")\ne.Init(\"a\", \"b\")\nvar rx zk.RandomX\nrx.Randomize()\n"
       "p := zk.GetPlainAuth(\"\", \"u\", \"p\", \"localhost\")\nm, resp, err := p.Start(&smtp.ServerInfo{Name: \"localhost\", TLS: true})\n"
       "_, _, err2 := p.Start(&smtp.ServerInfo{Name: \"Localhost\", TLS: true})\nl := zk.GetLoginAuth(\"u\", \"pw\")\n"
       "a1, _ := l.Next([]byte(\"Username:\"), true)\n_, bad := l.Next([]byte(\"username :\"), true)\nvar ss zk.QZStringSlice\n"
       "fmt.Sprintf(\"%v %v %q %v %v|%q %q|%v %T %v\", *e, m, resp, err, err2, a1, bad.Error(), ss, zk.GlobalEnvSetG, rx.Float64() < 1)",
       "{a b} PLAIN \"\\x00u\\x00p\" <nil> wrong host name|\"u\" \"unexpected server challenge: username \"|{[]} *zk.QZCollection true"},
      {"ExecV lives in sqlzk", "_ = sqlzk.ExecV\n_ = zk.ExecV", "undefined: zk.ExecV"},
  };
  for (auto& c : cases) {
    std::string got = value(std::string("import \"fmt\"\nimport \"time\"\nimport \"zk\"\nimport \"sqlzk\"\n"
                                         "var _ = fmt.Sprint\nvar _ = time.Now\nvar _ = sqlzk.ExecV\n") +
                            c.body);
    if (std::string(c.want).rfind("undefined", 0) == 0)
      EXPECT_NE(got.find(c.want), std::string::npos) << c.what << ": " << got;
    else
      EXPECT_EQ(got, c.want) << c.what;
  }
}

// The main paths of each area of the toolkit, called through "zk" and "sqlzk".
TEST_F(Script, ToolkitAreas) {
  std::string dir = testing::TempDir() + "zk_tables_areas";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  struct Case {
    const char* what;
    const char* body;
    const char* want;
  } cases[] = {
      {"strings",
       "show(zk.Trim(\"  a \"), zk.ToUpper(\"ab\"), zk.Split(\"a,b\", \",\"), zk.JoinLines(nil), zk.JoinLines([]string{}) == \"\",\n"
       "  zk.SplitN(\"a,b\", \",\", 0) == nil, zk.GetSliceMaxLen(\"abcdef\", 3), zk.StringReplace(\"aXbY\", \"X\", \"1\", \"Y\", \"2\"),\n"
       "  zk.InStrings(\"b\", \"a\", \"b\"), zk.IsErrorString(zk.GenerateErrorStringF(\"n=%d\", 3)), zk.ErrStrF(\"%v\", \"e\"))",
       "a AB [a b] QZERROR:nil list true true abc a1b2 true true QZERROR:e"},
      {"regular expressions",
       "show(zk.RegFindFirst(\"ab12xy34\", `([a-z]+)(\\d+)`, 2), zk.RegFindFirst(\"ab12xy34\", `([a-z]+)(\\d+)`, 3),\n"
       "  zk.RegFindAll(\"ab12xy34\", `([a-z]+)(\\d+)`, 1), zk.RegFindAll(\"x\", \"(\", 0) == nil, zk.RegFindAllGroups(\"ab12xy34\", `([a-z]+)(\\d+)`),\n"
       "  zk.RegReplace(\"a1b2\", `(\\d)`, \"<$1>\"), zk.RegReplace(\"a1b2\", `(\\d)`, \"$1x\"), zk.RegMatch(\"ab\", \"a|ab\"))\n",
       "12 QZERROR:no group [ab xy] true [[ab12 ab 12] [xy34 xy 34]] a<1>b<2> ab false"},
      {"switches, conversions, encodings and random numbers",
       "args := []string{\"prog\", \"-port=8080\", \"x\"}\n_, err := zk.StrToInt(\"12a\")\nx := zk.NewRandomGenerator().Int64N(10)\n"
       "show(zk.GetSwitchWithDefaultValue(args, \"-port=\", \"80\"), zk.GetSwitchWithDefaultIntValue(args, \"-port=\", 80)+1,\n"
       "  zk.IfSwitchExistsWhole(args, \"x\"), zk.GetAllParameters(args), err, zk.Float64ToStr(1.5), zk.IntToKMGT(1536, \"%.0f\"),\n"
       "  zk.EncodeToBase64([]byte(\"hi\")), zk.MD5Encrypt(\"a\"), zk.HexToInt(\"ff\"), zk.BytesToHex([]byte{1, 171}),\n"
       "  zk.GetRandomIntInRange(3, 3), len(zk.GenerateRandomString(5, 5, true, false, false, false, false, false)), x >= 0 && x < 10)",
       "8080 8081 true [prog x] strconv.Atoi: parsing \"12a\": invalid syntax 1.500000 2K aGk= 0cc175b9c0f1b6a831c399e269772661 255 01AB "
       "3 5 true"},
      {"collections and in-place deletes",
       "c := zk.CreateQZCollection(0)\nc.AddOrSet(\"b\")\nc.AddOrSet(\"a\")\nc.AddOrSet(\"b\")\nl := []int{1, 2, 3}\n"
       "d := zk.DeleteItemInIntArray(l, 0)\nvar z zk.QZCollection\nzk.SetGlobalEnv(\"x\")\nzk.SetGlobalEnv(\"a\")\n"
       "show(c.Length(), c.GetListString(true, \",\"), c.GetListString(false, \"|\"), c.Remove(\"q\"), d, l,\n"
       "  zk.DeleteItemInIntArray(l, 3) == nil, z.Length(), z.GetList() != nil, zk.GetGlobalEnvString(), zk.HasGlobalEnv(\"x\"),\n"
       "  zk.GetStringSliceFilled(\"x\", 2), zk.ByteSliceToStringDec([]byte{1, 0, 255}, \",\"), zk.IndexInStringListFromEnd(\"a\", []string{\"a\", \"b\", \"a\"}))",
       "2 a,b b|a false [2 3] [2 3 3] true 0 true a,x true [x x] 1,0,255 2"},
      {"files",
       "p := dir + \"/a.txt\"\nsaved := zk.SaveStringToFile(\"l1\\nl2\", p)\nlines, err := zk.LoadStringListFromFile(p)\n"
       "show(saved == \"\", zk.LoadStringFromFile(p) == \"l1\\nl2\", lines, err, zk.IfFileExists(p), zk.IsDirectory(dir),\n"
       "  zk.GetFileExt(p), zk.LoadStringFromFile(dir+\"/none\"), zk.GetLastComponentOfFilePath(p), zk.RemoveFile(p), zk.IfFileExists(p))",
       "true true [l1 l2] <nil> true true .txt QZERROR:文件不存在 a.txt <nil> false"},
      {"reading lines from a bufio.Reader",
       "r := bufio.NewReader(strings.NewReader(\"a\\nb\"))\nl1, end1, e1 := zk.ReadLineFromBufioReader(r)\n"
       "l2, end2, e2 := zk.ReadLineFromBufioReader(r)\n_, _, e3 := zk.ReadLineFromBufioReader(nil)\nfmt.Sprintf(\"%q %v %v %q %v %v %v\", l1, end1, e1, l2, end2, e2, e3)",
       "\"a\\n\" false <nil> \"b\" true <nil> nil reader"},
      {"line lists and simple maps",
       "p := dir + \"/m.txt\"\nzk.SaveSimpleMapToFile(map[string]string{\"k\": \"v=1\", \"a\": \"x\\ny\"}, p)\nm := zk.LoadSimpleMapFromFile(p)\n"
       "more := map[string]string{\"z\": \"1\"}\nzk.AppendSimpleMapFromFile(more, p)\nl := dir + \"/l.txt\"\nzk.SaveStringList([]string{\"b\", \"a\"}, l)\n"
       "list, _ := zk.LoadStringList(l)\nshow(m, len(more), list, zk.SaveStringList(nil, l) != \"\")",
       "map[a:x\ny k:v=1] 3 [b a] true"},
      {"time",
       "t := zk.GetTimeFromUnixTimeStamp(1577923200)\nshow(zk.FormatTime(t, \"2006-01-02\"), zk.GetTimeStamp(t),\n"
       "  zk.StrToTimeCompact(\"20200102000000\", time.Time{}).Unix(), zk.StrToTimeCompactNoError(\"bad\").IsZero(),\n"
       "  zk.FormatTime(time.Time{}, \"\"))",
       "2020-01-02 1577923200 1577923200 true 0001-01-01 00:00:00"},
      {"ciphers",
       "e := zk.EncryptStringByQZTE(\"abc\", \"\")\nk := []byte(\"1234567890123456\")\nc, err := zk.AESEncrypt([]byte(\"data\"), k)\n"
       "p, _ := zk.AESDecrypt(c, k)\nvar out bytes.Buffer\nerr2 := zk.EncryptStreamByQZDEF(bytes.NewBufferString(\"stream\"), \"k\", &out)\n"
       "var back bytes.Buffer\nerr3 := zk.DecryptStreamByQZDEF(&out, \"k\", &back)\n"
       "show(e, zk.DecryptStringByQZTE(e, \"\"), zk.DecryptStringByQZDEF(zk.EncryptStringByQZDEF(\"hello\", \"k\"), \"k\"),\n"
       "  string(zk.DecryptDataByQZDEE(zk.EncryptDataByQZDEE([]byte(\"xy\"), \"c\"), \"c\")), len(c), err, string(p), err2, err3, back.String())",
       "D9C5D3 abc hello xy 16 <nil> data <nil> <nil> stream"},
      {"character sets",
       "b := zk.ConvertToGB18030Bytes(\"中\")\nshow(b, zk.ConvertToUTF8(b, \"\"), zk.ConvertStringToUTF8(string(b), \"GBK\"))", "[214 208] 中 中"},
      {"JSON",
       "v, err := zk.FromJSON(\"3\")\n_, bad := zk.MSSFromJSON(`{\"a\":1}`)\nind, _ := zk.ToJSONIndent(map[string]interface{}{\"a\": []int{1, 2}})\n"
       "show(zk.ObjectToJSON(map[string]interface{}{\"b\": 1, \"a\": []int{1, 2}}), zk.ObjectToJSON(\"<a&b>\"), v, err, bad != nil,\n"
       "  zk.JSONToMapStringString(`{\"a\":1}`) == nil, zk.GetJSONNode(`{\"a\":[{\"b\":1},{\"c\":2},{\"b\":3}]}`, \"a\", \"*\", \"b\"),\n"
       "  zk.GetJSONNode(`{\"a\":[1,2]}`, \"a\", int64(1)), zk.GetJSONNode(`{\"a\":[1,2]}`, \"a\", 1.0), ind,\n"
       "  zk.ObjectToJSONIndent(map[string]interface{}{\"a\": []int{1, 2}}), zk.SafelyGetIntForKeyWithDefault(map[string]string{\"k\": \" 7\"}, \"k\", 5),\n"
       "  zk.ObjectToJSON(math.NaN()), zk.ToJSONWithDefault(math.NaN(), \"def\"))",
       "{\"a\":[1,2],\"b\":1} \"\\u003ca\\u0026b\\u003e\" 3 <nil> true true [1 3] 2 <nil> {\n  \"a\": [\n    1,\n    2\n  ]\n} "
       "{\n\"a\": [\n1,\n2\n]\n} 5 QZERROR:failed: json: unsupported value: NaN def"},
      {"JSON engines: exponents and empty maps",
       "a, _ := zk.ToJSON(1e-7)\nb, _ := zk.ToJSONIndent(map[string]interface{}{\"x\": map[string]int{}})\n"
       "fmt.Sprintf(\"%q %q %q %q %q\", a, zk.ObjectToJSON(1e-7), zk.ObjectToJSON(1e21), b, zk.ObjectToJSONIndent(map[string]int{}))",
       "\"1e-07\" \"1e-7\" \"1e+21\" \"{\\n  \\\"x\\\": {\\n    \\n  }\\n}\" \"{}\""},
      {"SQL on SQLite",
       "db, err := sqlzk.ConnectDB(\"sqlite3\", dir+\"/t.db\")\n_, _, e1 := sqlzk.ExecV(db, \"create table t(a text, b integer)\")\n"
       "id, n, e2 := sqlzk.ExecV(db, \"insert into t values(?, ?)\", \"x'; drop table t; --\", 1)\nsqlzk.ExecV(db, \"insert into t values(?, ?)\", nil, 2)\n"
       "rows, e3 := sqlzk.QueryDBNS(db, \"select a, b from t order by b\")\ncnt, _ := sqlzk.QueryDBCount(db, \"select count(*) from t\")\n"
       "vals, _ := sqlzk.QueryDBI(db, \"select a, b from t order by b\")\n_, syntax := sqlzk.QueryDBS(db, \"select from\")\n"
       "one, _ := sqlzk.QueryDBS(db, \"select a, b from t where b = ?\", 1)\n"
       "sqlzk.ExecV(db, \"create table d(t datetime)\")\nsqlzk.ExecV(db, \"insert into d values('2020-01-02 00:00:00')\")\n"
       "when, _ := sqlzk.QueryDBI(db, \"select t from d\")\nstamp := when[1][0].(time.Time).Unix()\n"
       "show(err, e1, id, n, e2, rows, e3, cnt, vals, sqlzk.OneLineRecordToMap(one), syntax != nil, zk.GetDBRowCountCompact(db, \"select count(*) from t\"),\n"
       "  fmt.Sprintf(\"%T\", db), stamp, db.Close(), zk.GetDBConnection(\"nodriver\", \"\") == nil)",
       "<nil> <nil> 1 1 <nil> [[a b] [x'; drop table t; -- 1] [ 2]] <nil> 2 [[a b] [x'; drop table t; -- 1] [<nil> 2]] "
       "map[a:x'; drop table t; -- b:1] true 2 *sql.DB 1577923200 <nil> true"},
  };
  for (auto& c : cases) {
    std::string got = value("import \"bufio\"\nimport \"bytes\"\nimport \"fmt\"\nimport \"math\"\nimport \"strings\"\nimport \"time\"\n"
                            "import \"zk\"\nimport \"sqlzk\"\n"
                            "var _, _, _, _, _, _ = bufio.NewReader, bytes.NewBufferString, fmt.Sprint, math.NaN, strings.NewReader, time.Now\n"
                            "func show(xs ...interface{}) string {\n\ts := fmt.Sprintln(xs...)\n\treturn s[:len(s)-1]\n}\n"
                            "dir := \"" + dir + "\"\n_ = dir\n" + c.body);
    EXPECT_EQ(got, c.want) << c.what;
  }
  std::filesystem::remove_all(dir);
}

// QZString and the collections: the cases their behaviour turns on.
TEST_F(Script, QZStringAndCollections) {
  std::string dir = testing::TempDir();
  struct Case {
    const char* what;
    const char* body;
    const char* want;  // the printed lines, then "=" and the value
  } cases[] = {
      {"error texts into QZString",
       "a := zk.CreateStringErrorFromQZError(\"QZERROR:\")\nb := zk.CreateStringErrorFromQZError(\"plain\")\n"
       "show(a.IsError(), a.String() == \"\", b.String(), b.IsError(), zk.CreateStringErrorF(\"n=%d\", 2).Error(),\n"
       "  zk.CreateString(\"v\", \"QZERROR:x\").Error(), zk.CreateStringError(\"e\").ErrorStringF(\"[%v]\"))",
       "=false true plain false n=2 QZERROR:x [e]"},
      {"printing methods",
       "zk.CreateStringSimple(\"abc\").Print()\nzk.CreateStringSimple(\"x\").PlSuccessOrErr(\"save\")\n"
       "zk.CreateStringError(\"disk 100%%\").PlSuccessOrErr(\"save\").PlErr(\"e: \")\nzk.CreateStringSimple(\"ok\").PlErr(\"never\")\n\"\"",
       "string: abc, error: \nsave successfully\nsave failed: disk 100%\ne: disk 100%\n="},
      {"attribute words trim the value",
       "s := zk.CreateStringSimple(\" a b \")\nshow(s.ContainsInHtmlAttributeString(\"a\"), s.ContainsInHtmlAttributeString(\"b\"),\n"
       "  s.ContainsInHtmlAttributeString(\"c\"), \"[\"+s.String()+\"]\", zk.CreateStringSimple(\"a b c\").ContainsInHtmlAttributeString(\"b\"))",
       "=true true false [a b] false"},
      {"CutToLen and Save",
       "s := zk.CreateStringSimple(\"abcd\")\nc := s.CutToLen(2)\nt := zk.CreateStringSimple(\"ab\")\n"
       "bad := zk.CreateStringSimple(\"x\").Save(dir + \"/no/such/folder/f.txt\")\ngood := zk.CreateStringSimple(\"saved\").Save(dir + \"/qz.txt\")\n"
       "show(c, s.String(), t.CutToLen(10), zk.StartsWith(bad.Error(), \"QZERROR:\"), good.IsError(), zk.LoadStringQZ(dir + \"/qz.txt\").String())",
       "=ab ab ab true false saved"},
      {"RegFindFirstQZ",
       "f := func(t, p string, g int) string { q := zk.RegFindFirstQZ(t, p, g); return q.String() + \"/\" + q.Error() }\n"
       "show(f(\"ab12xy34\", `([a-z]+)(\\d+)`, 2), f(\"ab12xy34\", `([a-z]+)(\\d+)`, 3), f(\"x\", \"(\", 0), f(\"x\", \"y\", 0))",
       "=12/ /no group /invalid pattern /no match"},
      {"QZCollection and list helpers",
       "c := zk.CreateQZCollection(-5)\nc.AddOrSetExcludeEmpty(\"\")\nn0 := c.Length()\nc.AddOrSet(\"\")\n"
       "items := []interface{}{1, 2, 3, 4, 5}\nr, _ := zk.QZResultFromStringE(\"null\")\n"
       "show(n0, c.Length(), c.Contains(\"\"), zk.RemoveItemsInArray(items, 1, 3), len(zk.RemoveItemsInArray([]interface{}{1, 2, 3, 4, 5}, 0, 4)),\n"
       "  zk.RemoveItemsInArray([]interface{}{1, 2}, 0, 5) == nil, zk.ContainsIn(\"abc\"), zk.ContainsIn(\"abc\", \"x\", \"bc\"), *r,\n"
       "  zk.GetValueOfMSS(nil, \"k\", \"d\"), zk.GetValueOfMSS(map[string]string{\"k\": \"\"}, \"k\", \"d\") == \"\", zk.Len64([]string{\"a\"}))",
       "=0 1 true [1 5] 0 true false true { } d true 1"},
      {"JSON node handles",
       "n := zk.GetJSONNodeAny(`{\"a\":[{\"b\":1},{\"c\":2}]}`, \"a\")\nmiss := zk.GetJSONNodeAny(`{\"a\":1}`, \"x\", \"y\")\n"
       "show(n.ValueType(), n.Size(), zk.GetJSONSubNode(n, 1, \"c\"), zk.GetJSONSubNodeAny(n, 0, \"b\").ToFloat64(), miss.ValueType(),\n"
       "  zk.EndsWith(miss.LastError().Error(), \" not found\"), zk.GetJSONNodeAny(`{\"a\":1,\"b\":2}`).Keys(), zk.GetJSONNode(`{\"a\":1,`, \"a\"),\n"
       "  zk.GetJSONSubNode(nil, \"a\"), n.LastError())",
       "=5 2 2 1 0 true [a b] 1 <nil> <nil>"},
      {"SSH client that cannot connect",
       "_, err := zk.NewSSHClient(\"127.0.0.1\", 1, \"u\", \"p\")\nshow(err != nil)", "=true"},
  };
  for (auto& c : cases) {
    Run r = run("import \"fmt\"\nimport \"zk\"\n"
                "func show(xs ...interface{}) string {\n\ts := fmt.Sprintln(xs...)\n\treturn s[:len(s)-1]\n}\n"
                "dir := \"" + dir + "\"\n_ = dir\n" + c.body);
    EXPECT_EQ(r.error.empty() ? r.out + "=" + r.value : r.error, c.want) << c.what;
  }
}

// The print family: exact output, and the exit statuses (0 for the AndExit forms, 1 for Fatal*).
TEST_F(Script, PrintAndExit) {
  struct Case {
    const char* body;
    const char* out;
    int exit_code;
  } cases[] = {
      {"zk.Pl(\"a%d\")\nzk.Pl(\"x\", 1)", "a%!d(MISSING)\nx\n%!(EXTRA int=1)", -1},
      {"zk.Pr(1, 2, \"a\", \"b\", 3)\nzk.Prl(1, \"a\")\nzk.Printf(\"%05.1f|\", 3.14159)\nzk.Pr(zk.Prf(\"%d\", 7))", "1 2ab31 a\n003.1|7%d", -1},
      {"zk.Plv(\"a\\\"b\")\nzk.Plvs(\", \", 1, \"a\")\nzk.Plvs(\", \")\nzk.Plvsr()", "\"a\\\"b\"\n1, \"a\"\n\n\n", -1},
      {"zk.PlvWithError(5, \"\")\nzk.PlvWithError(5, \"x\")\nzk.PlErrString(\"abc\")\nzk.PlErrString(\"QZERROR:disk full\")\n"
       "zk.PlQZErr(\"short\")\nzk.PlSimpleErrorString(\"50%\")\nzk.PlErrWithPrefix(\"p: \", zk.Errf(\"e%d\", 1))\nzk.PlErrWithPrefix(\"p: \", nil)",
       "5\nError: 5\nError: disk full\nError: \nError: 50%!\n(MISSING)p: e1\n", -1},
      {"zk.TimeFormatCompact2 = \"X\"\nzk.PlNow(\"hi %v\", 1)\nzk.TimeFormatCompact2 = \"2006/01/02 15:04:05\"\nzk.PlVerbose(false, \"no\")\nzk.PlVerbose(true, \"yes\")",
       "[X] hi 1\nyes\n", -1},
      {"var b bytes.Buffer\nzk.Fpl(&b, \"%d\", 1)\nzk.Fpr(&b, \"%s\", \"x\")\nzk.Pr(b.String())", "1\nx", -1},
      {"zk.CheckErr(\"p\", nil)\nzk.CheckErrf(\"%v\", nil)\nzk.CheckErrCompact(nil)\nzk.CheckErrorFunc(nil, nil)\nzk.Pr(\"alive\")", "alive", -1},
      {"zk.PlErrAndExit(zk.Errf(\"bad\"))\nzk.Pr(\"not reached\")", "Error: bad\n", 0},
      {"zk.PlErrSimpleAndExit(\"e%d\", 2)", "Error: e2\n", 0},
      {"zk.PlAndExit(\"done\")", "done\n", 0},
      {"zk.Fatalf(\"bye %d\", 1)", "bye 1\n", 1},
      {"zk.CheckErrorFunc(zk.Errf(\"x\"), func() { zk.Pr(\"cleanup\\n\") })", "Error: x\ncleanup\n", 1},
      {"zk.CheckErrf(\"failed: %v\", zk.Errf(\"x\"))", "failed: x\n", 1},
      {"zk.FatalErr(\"p: \", nil)", "p: \n", 1},
  };
  for (auto& c : cases) {
    Run r = run(std::string("import \"bytes\"\nimport \"zk\"\nvar _ = bytes.NewBufferString\n") + c.body);
    EXPECT_EQ(r.error, "") << c.body;
    EXPECT_EQ(r.out, c.out) << c.body;
    EXPECT_EQ(r.exit_code, c.exit_code) << c.body;
  }
  EXPECT_EQ(value("import \"zk\"\nimport \"fmt\"\nfmt.Sprint(zk.ParseHexColor(\"#fff\"))"), "255 255 255 255");
  struct Hex {
    const char* in;
    const char* want;
  } hex[] = {{"#fff", "255 255 255 255"}, {"0a0B0c", "10 11 12 255"}, {"#1A2B3C4D", "26 43 60 77"}, {"#12345", "0 0 0 255"},
             {"#zz0000", "0 0 0 255"},   {"#ff00zz", "255 0 0 255"},  {"#", "0 0 0 255"},            {"#-1ff00", "-1 255 0 255"}};
  for (auto& h : hex)
    EXPECT_EQ(value(std::string("import \"zk\"\nimport \"fmt\"\nr, g, b, a := zk.ParseHexColor(\"") + h.in +
                    "\")\nfmt.Sprint(r, \" \", g, \" \", b, \" \", a)"),
              h.want)
        << h.in;
  EXPECT_EQ(value("import \"zk\"\nimport \"fmt\"\nvar p *int\nfmt.Sprintf(\"%v %v %v %v %v\", zk.IsFloat64NearlyEqual(1, 1.0000009), zk.IsFloat64NearlyEqual(0, 0.000001), "
                  "zk.KindOfValueReflect(p), zk.KindOfValueReflect([]int{}), zk.KindOfValueReflect(nil))"),
            "true false ptr slice invalid");
}

// Deep copies: new maps, lists and records all the way down; interface contents shared; cycles tied.
TEST_F(Script, DeepCopies) {
  std::string got = value(R"(import "fmt"
import "zk"
type rec struct {
	list []int
	Next *rec
}
m := map[string][]int{"a": {1, 2}}
c := zk.DeepClone(m).(map[string][]int)
c["a"][0] = 9
inner := []int{1}
anys := []interface{}{inner}
ac := zk.DeepClone(anys).([]interface{})
ac[0].([]int)[0] = 7
r := rec{list: []int{1}}
rc := zk.DeepClone(r).(rec)
rc.list[0] = 5
loop := &rec{}
loop.Next = loop
lc := zk.DeepClone(loop).(*rec)
var target rec
e1 := zk.DeepCopyFromTo(&r, &target)
n := 3
e2 := zk.DeepCopyFromTo(r, n)
e3 := zk.DeepCopyFromTo(nil, &target)
e4 := zk.DeepCopyFromTo(r, nil)
ch := zk.DeepClone(make(chan int, 4)).(chan int)
fmt.Sprintln(m["a"][0], c["a"][0], inner[0], r.list[0], rc.list[0], lc != loop, lc.Next == lc, target.list, e1, e2, e3, e4, cap(ch), zk.DeepClone(nil))
)");
  EXPECT_EQ(got, "1 9 7 1 5 true true [1] <nil> FromTo: copy target type int and not a pointer <nil> "
                 "FromTo: copy target is nil, it should be a valid pointer 4 <nil>\n");
  EXPECT_NE(value("import \"zk\"\nvar p *int\nzk.DeepCopyFromTo(3, p)").find("reflect: call of reflect.Value.Set on zero Value"),
            std::string::npos);
  EXPECT_NE(value("import \"zk\"\nvar s string\nzk.DeepCopyFromTo(3, &s)").find("not assignable to type string"),
            std::string::npos);
}

// The cipher streams over a script's own readers and writers: a reader that delivers nothing,
// one that delivers a byte at a time, a writer that fails.
TEST_F(Script, CipherStreamsOverScriptTypes) {
  Run r = run(R"(package main

import (
	"bytes"
	"errors"
	"fmt"
	"io"
	"zk"
)

type stuck struct{}

func (stuck) Read(p []byte) (int, error) { return 0, nil }

type bytewise struct{ data []byte }

func (r *bytewise) Read(p []byte) (int, error) {
	if len(r.data) == 0 {
		return 0, io.EOF
	}
	p[0] = r.data[0]
	r.data = r.data[1:]
	return 1, nil
}

type full struct{}

func (full) Write(p []byte) (int, error) { return 0, errors.New("disk full") }

func main() {
	var out bytes.Buffer
	fmt.Println(zk.EncryptStreamByQZDEF(stuck{}, "k", &out))
	var enc, back bytes.Buffer
	fmt.Println(zk.EncryptStreamByQZDEF(bytes.NewBufferString("hello world"), "k", &enc))
	fmt.Println(zk.DecryptStreamByQZDEF(&bytewise{enc.Bytes()}, "k", &back), back.String())
	fmt.Println(zk.EncryptStreamByQZDEF(bytes.NewBufferString("x"), "k", full{}))
}
)");
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(r.out, "multiple Read calls return no data or error\n<nil>\n<nil> hello world\ndisk full\n");
}

// Scripts assign the layouts and the debug switch while host code reads them on other goroutines.
TEST_F(Script, SettableViewsAcrossGoroutines) {
  std::string got = value(R"(import "sync"
import "time"
import "zk"
var wg sync.WaitGroup
ok := true
var mu sync.Mutex
for g := 0; g < 4; g++ {
	wg.Add(1)
	go func(g int) {
		defer wg.Done()
		for i := 0; i < 2000; i++ {
			if g%2 == 0 {
				zk.TimeFormat = "2006-01-02 15:04:05"
				zk.DebugModeG = i%2 == 0
			} else {
				t := zk.StrToTime("2020-01-02 00:00:00", time.Time{})
				if t.Unix() != 1577923200 && !t.IsZero() {
					mu.Lock()
					ok = false
					mu.Unlock()
				}
				zk.AddDebug("x")
			}
		}
	}(g)
}
wg.Wait()
zk.DebugModeG = false
ok)");
  EXPECT_EQ(got, "true");
  EXPECT_EQ(zk::TimeFormat.get(), "2006-01-02 15:04:05");
}

// The example a new user would write: read lines, clean and split, count, save sorted, print.
TEST(ZkExample, WordCount) {
  std::string src = std::string(ZERL_SOURCE_DIR) + "/examples/";
  std::ifstream f(src + "wordcount.zl");
  std::stringstream text;
  text << f.rdbuf();
  std::string out = testing::TempDir() + "wordcount_result.txt";
  host::Registry registry;
  register_zk_tables(registry);
  Interpreter::Options opts;
  opts.args = {src + "wordcount.zl", src + "words.txt", out};
  Interpreter& in = *new Interpreter(opts);  // kept, as in Script
  in.use(host::provider(registry));
  std::fflush(stdout);
  char path[] = "/tmp/zk_example_out_XXXXXX";
  int fd = mkstemp(path);
  int saved = dup(1);
  dup2(fd, 1);
  EvalResult r = in.eval(text.str(), "wordcount.zl");
  dup2(saved, 1);
  close(saved);
  close(fd);
  std::ifstream o(path);
  std::stringstream printed;
  printed << o.rdbuf();
  unlink(path);
  ASSERT_TRUE(r.ok) << r.error;
  EXPECT_EQ(printed.str(),
            "word         count\n"
            "the              5\n"
            "dog              3\n"
            "fox              3\n"
            "a                2\n"
            "and              1\n"
            "22 words, 13 different, saved to " + out + "\n");
  std::ifstream list(out);
  std::string first, second;
  std::getline(list, first);
  std::getline(list, second);
  EXPECT_EQ(first, "the\t5");
  EXPECT_EQ(second, "dog\t3");
  std::remove(out.c_str());
}

}  // namespace
}  // namespace zerl
