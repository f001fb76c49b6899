/*
 * Replaces many old strings with their new ones in a single left-to-right pass. Make picks one of
 * two forms: a 256-entry byte map when every old string is one byte long, otherwise a trie held in
 * the flat arrays nodes_ and child_. Replace then either maps byte by byte or asks lookup for a
 * match at each candidate position. In both forms the pair given first wins when several match at
 * the same place.
 */
#include <cstring>

#include "stdlib/strings/strings.h"

namespace zerl::gostd::strings {

std::optional<Replacer> Replacer::Make(const std::vector<std::string>& oldnew, const char** panic) {
  if (oldnew.size() % 2 == 1) {
    if (panic) *panic = "strings.NewReplacer: odd argument count";
    return std::nullopt;
  }
  Replacer r;
  r.byteOnly_ = true;
  for (size_t i = 0; i < oldnew.size(); i += 2) {
    r.old_.push_back(oldnew[i]);
    r.new_.push_back(oldnew[i + 1]);
    if (oldnew[i].size() != 1) r.byteOnly_ = false;
  }
  // Filling with 0xFF bytes makes every int16_t entry -1, which means the byte has no replacement.
  std::memset(r.byteMap_, 0xFF, sizeof r.byteMap_);
  std::memset(r.firstByte_, 0, sizeof r.firstByte_);
  if (r.byteOnly_) {
    // The first pair for a byte wins.
    for (size_t i = r.old_.size(); i > 0; i--)
      r.byteMap_[static_cast<unsigned char>(r.old_[i - 1][0])] = static_cast<int16_t>(i - 1);
    return r;
  }
  // Columns only for bytes that occur in some old string.
  bool used[256] = {};
  for (const std::string& o : r.old_)
    for (unsigned char c : o) used[c] = true;
  // Each byte in use gets a dense column number, so a node's child block has tableSize_ slots
  // instead of 256. Old strings "ab" and "b" need two columns.
  for (int b = 0; b < 256; b++) r.index_[b] = used[b] ? static_cast<int16_t>(r.tableSize_++) : -1;
  r.nodes_.push_back(Node{});
  for (size_t p = 0; p < r.old_.size(); p++) {
    const std::string& o = r.old_[p];
    if (!o.empty()) r.firstByte_[static_cast<unsigned char>(o[0])] = true;
    int32_t n = 0;
    for (unsigned char c : o) {
      if (r.nodes_[n].children < 0) {
        r.nodes_[n].children = static_cast<int32_t>(r.child_.size());
        // The block is added before slot is bound below, since resizing child_ would invalidate
        // the reference. The later push_back touches only nodes_.
        r.child_.resize(r.child_.size() + r.tableSize_, -1);
      }
      int32_t& slot = r.child_[r.nodes_[n].children + r.index_[c]];
      if (slot < 0) {
        slot = static_cast<int32_t>(r.nodes_.size());
        r.nodes_.push_back(Node{});
      }
      n = slot;
    }
    // A repeated old string keeps its first pair, because a value already set is not overwritten.
    if (r.nodes_[n].value < 0) r.nodes_[n].value = static_cast<int32_t>(p);
  }
  return r;
}

int32_t Replacer::child(int32_t node, unsigned char b) const {
  const Node& n = nodes_[node];
  if (n.children < 0 || index_[b] < 0) return -1;
  return child_[n.children + index_[b]];
}

// The earliest pair whose old string is a prefix of s; ignoreRoot skips the empty one.
bool Replacer::lookup(std::string_view s, bool ignoreRoot, int32_t* pair, size_t* keylen) const {
  // The walk goes on past a match, as a longer old string may belong to an earlier pair. With "ab"
  // as pair 0 and "a" as pair 1, the input "ab" first gives best 1 at length 1, then best 0 at
  // length 2.
  int32_t best = -1;
  int32_t n = 0;
  for (size_t k = 0;; k++) {
    int32_t v = nodes_[n].value;
    if (v >= 0 && (best < 0 || v < best) && !(ignoreRoot && n == 0)) {
      best = v;
      *keylen = k;
    }
    if (k == s.size()) break;
    int32_t next = child(n, static_cast<unsigned char>(s[k]));
    if (next < 0) break;
    n = next;
  }
  *pair = best;
  return best >= 0;
}

std::string Replacer::Replace(std::string_view s) const {
  std::string out;
  if (byteOnly_) {
    out.reserve(s.size());
    for (unsigned char c : s) {
      int16_t p = byteMap_[c];
      if (p < 0) out.push_back(static_cast<char>(c));
      else out.append(new_[p]);
    }
    return out;
  }
  out.reserve(s.size());
  const bool rootMatches = nodes_[0].value >= 0;
  size_t last = 0;
  bool prevMatchEmpty = false;
  // i may equal s.size() so that an empty old string can also match at the end.
  for (size_t i = 0; i <= s.size();) {
    // Without an empty old string, a byte that starts no old string cannot begin a match, so the
    // trie walk is skipped.
    if (i != s.size() && !rootMatches && !firstByte_[static_cast<unsigned char>(s[i])]) {
      i++;
      continue;
    }
    int32_t pair;
    size_t keylen = 0;
    bool match = lookup(s.substr(i), prevMatchEmpty, &pair, &keylen);
    // An empty match leaves i where it is, so the next lookup must ignore the root or the loop
    // would never advance. Replacing "" by "X" in "ab" gives "XaXbX".
    prevMatchEmpty = match && keylen == 0;
    if (match) {
      out.append(s.substr(last, i - last));
      out.append(new_[pair]);
      i += keylen;
      last = i;
      continue;
    }
    i++;
  }
  out.append(s.substr(last));
  return out;
}

}  // namespace zerl::gostd::strings
