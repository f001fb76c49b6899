/*
 * Turns script files into their encrypted form and back, and decrypts a single script in memory
 * before it is viewed or run. The bulk path takes its code from a switch, writes a new file beside
 * each input and reports failures on standard output without stopping. The single-script path
 * takes its code from the caller or, if the text carries the marker and no code was given, from a
 * prompt. The marker written by the bulk path is what later triggers that prompt.
 */
#include "zerl/encrypt.h"

#include <unistd.h>

#include "zk/cipher.h"
#include "zk/console.h"
#include "zk/errtext.h"
#include "zk/fileio.h"
#include "zk/files.h"
#include "zk/gocore.h"

namespace zerl::runner {
namespace {

void out(std::string_view s) { zk::fileio::WriteAll(1, "/dev/stdout", s); }

// The index i is the zero-based position in the name list, so the second file is reported as [1].
void failed(std::string_view what, size_t i, const std::string& name, std::string_view msg) {
  out("failed to " + std::string(what) + " [" + std::to_string(i) + "] " + name + ": " + std::string(msg) + "\n");
}

void encrypt_file(size_t i, const std::string& name, const std::string& code) {
  std::string text = zk::LoadStringFromFile(name);
  if (zk::IsErrorString(text)) return failed("load file", i, name, zk::GetErrorString(text));
  std::string sealed = zk::EncryptStringByQZDEF(text, code);
  if (zk::IsErrorString(sealed)) return failed("encrypt content", i, name, zk::GetErrorString(sealed));
  // The marker goes in front of the sealed text because DecryptBeforeRun looks for it to decide
  // whether to ask for a code. The input file stays as it was: a.zl gives a.zle.
  std::string err = zk::SaveStringToFile(std::string(zk::kMarkerQZDEF) + sealed, name + "e");
  if (zk::IsErrorString(err)) failed("encrypt file", i, name, zk::GetErrorString(err));
}

void decrypt_file(size_t i, const std::string& name, const std::string& code) {
  std::string text = zk::LoadStringFromFile(name);
  if (zk::IsErrorString(text)) return failed("load file", i, name, zk::GetErrorString(text));
  std::string plain = zk::DecryptStringByQZDEF(text, code);
  if (zk::IsErrorString(plain)) return failed("decrypt content", i, name, zk::GetErrorString(plain));
  std::string err = zk::SaveStringToFile(plain, name + "d");
  if (zk::IsErrorString(err)) failed("decrypt file", i, name, zk::GetErrorString(err));
}

// The code typed after the prompt; false with the reason when there is none.
bool read_code(std::string* code, std::string* failure) {
  out("Password: ");
  std::string line;
  zk::Error err;
  if (isatty(0)) {
    std::tie(line, err) = zk::ReadPassword();
    out("\n");  // the typed line end was not echoed
  } else {
    std::string msg;
    switch (zk::SharedInput().ReadLine(&line, &msg)) {
      case zk::InputReader::Status::Ok:
        break;
      case zk::InputReader::Status::Eof:
        err = zk::EofError();
        break;
      case zk::InputReader::Status::Fail:
        err = zk::NewError(msg);
        break;
    }
  }
  // Ended input is tested before the general error case so that it gets its own message.
  if (err.kind == zk::Error::Kind::Eof) {
    *failure = "no password given: the input ended";
    return false;
  }
  if (err) {
    *failure = "failed to read the password: " + err.text;
    return false;
  }
  *code = std::string(zk::gocore::TrimSpace(line));
  // The line has been trimmed by now, so one holding only blanks counts as no code.
  if (code->empty()) {
    *failure = "no password given: the script stays encrypted";
    return false;
  }
  return true;
}

}  // namespace

bool RunBulkCipher(const zk::Args& args, const std::vector<std::string>& names) {
  std::string enc = zk::GetSwitchWithDefaultValue(args, "-encrypt=", "");
  // The decryption switch is looked up only when there is no encryption code, so encryption wins
  // when both are given.
  std::string dec = enc.empty() ? zk::GetSwitchWithDefaultValue(args, "-decrypt=", "") : "";
  if (enc.empty() && dec.empty()) return false;
  for (size_t i = 0; i < names.size(); i++) {
    if (!enc.empty())
      encrypt_file(i, names[i], enc);
    else
      decrypt_file(i, names[i], dec);
  }
  return true;
}

bool DecryptBeforeRun(std::string* text, const std::string& decrun, std::string* failure) {
  std::string code = decrun;
  // A given code skips the prompt even for marked text, and unmarked text without a code passes
  // through unchanged.
  if (code.empty() && text->size() >= 8 && std::string_view(*text).substr(0, 8) == zk::kMarkerQZDEF) {
    if (!read_code(&code, failure)) return false;
  }
  // A failed decryption still returns true: *text then holds the decrypter's error text, and that
  // is what gets viewed or run.
  if (!code.empty()) *text = zk::DecryptStringByQZDEF(*text, code);
  return true;
}

}  // namespace zerl::runner
