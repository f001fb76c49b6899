// The log file (an append-only file with a time stamp on every entry), the debug buffer that
// collects lines while DebugModeG is set, and the desktop clipboard's text through
// wl-paste/wl-copy, xclip or xsel.
#pragma once

#include <string>
#include <string_view>

#include "zk/fill.h"

namespace zerl::zk {

// The debug switch that scripts read and set; every access of the toolkit's is atomic.
extern bool DebugModeG;

// Later log entries go to path; "c:\zk.log" (a name in the working folder) until then.
void SetLogFile(std::string_view path);
// "[" + the local time's default text + "] " + the filled format + "\n" unless the format ends
// with one. Failures are ignored.
void LogWithTime(std::string_view format, const Fill& fill = {});
// The same with the time formatted by TimeFormatCompact2.
void LogWithTimeCompact(std::string_view format, const Fill& fill = {});

void AddDebug(std::string_view text);  // text + "\n", while DebugModeG is set
// "[" + GetNowTimeStringFormal() + "] " + the filled format + "\n", while DebugModeG is set.
void AddDebugF(std::string_view format, const Fill& fill = {});
void ClearDebug();
std::string GetDebug();

// The clipboard's whole text. Each tool run is bounded by kClipboardTimeoutMs.
inline constexpr int kClipboardTimeoutMs = 3000;
bool ReadClipboard(std::string* text, std::string* err);
bool WriteClipboard(std::string_view text, std::string* err);

// The text, or "QZERROR:could not get text from clipboard: " and the failure.
std::string GetClipText();
std::string GetClipboardTextWithDefault(std::string_view def);
std::string GetClipboardTextDefaultEmpty();
void SetClipText(std::string_view text);
// The file's text when the path is not blank and exists (def if it cannot be read), else the
// clipboard's text or def.
std::string GetTextFromFileOrClipboard(std::string_view path, std::string_view def);

}  // namespace zerl::zk
