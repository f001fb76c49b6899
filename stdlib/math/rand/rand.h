// Go's package math/rand: the lagged Fibonacci source, Rand's derived draws and the
// process-wide locked source behind the top-level functions. Same value streams as Go 1.19
// for the same seed.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace zerl::gostd::rand {

// rand.Source: uniform values in [0, 1<<63).
class Source {
 public:
  virtual ~Source() = default;
  virtual int64_t Int63() = 0;
  virtual void Seed(int64_t seed) = 0;
};

// rand.Source64: also uniform 64-bit values.
class Source64 : public Source {
 public:
  virtual uint64_t Uint64() = 0;
};

// The additive lagged Fibonacci generator (607, 273) seeded through seedrand.
class RngSource final : public Source64 {
 public:
  static constexpr int kLen = 607;
  static constexpr int kTap = 273;

  explicit RngSource(int64_t seed = 1) { Seed(seed); }
  void Seed(int64_t seed) override;
  int64_t Int63() override { return int64_t(Uint64() & ((uint64_t(1) << 63) - 1)); }
  uint64_t Uint64() override;

 private:
  int tap_ = 0;
  int feed_ = 0;
  int64_t vec_[kLen];
};

// The top-level functions' source: an RngSource under a lock taken for each seeding and draw.
class LockedSource final : public Source64 {
 public:
  int64_t Int63() override;
  uint64_t Uint64() override;
  void Seed(int64_t seed) override;
  // Seeding and Read's byte buffer under one lock, as Go does for the global Rand.
  void SeedPos(int64_t seed, int8_t* read_pos);
  int64_t Read(uint8_t* p, int64_t n, int64_t* read_val, int8_t* read_pos);

 private:
  std::mutex mu_;
  RngSource src_;
};

std::shared_ptr<Source> NewSource(int64_t seed);

// rand.Rand. Functions that panic in Go return a value and set *panic to Go's panic text
// ("invalid argument to Intn"); callers that never pass a bad argument may leave panic null.
class Rand {
 public:
  explicit Rand(std::shared_ptr<Source> src);

  void Seed(int64_t seed);
  int64_t Int63() { return src_->Int63(); }
  uint32_t Uint32() { return uint32_t(Int63() >> 31); }
  uint64_t Uint64();
  int32_t Int31() { return int32_t(Int63() >> 32); }
  int64_t Int() { return int64_t(uint64_t(Int63()) << 1 >> 1); }
  int64_t Int63n(int64_t n, const char** panic = nullptr);
  int32_t Int31n(int32_t n, const char** panic = nullptr);
  int64_t Intn(int64_t n, const char** panic = nullptr);
  double Float64();
  float Float32();
  // A negative n is make's failure: "makeslice: len out of range" (a runtime error in Go).
  std::vector<int64_t> Perm(int64_t n, const char** panic = nullptr);
  void Shuffle(int64_t n, const std::function<void(int64_t, int64_t)>& swap, const char** panic = nullptr);
  double NormFloat64();
  double ExpFloat64();
  // Fills p[0..n) and returns n (Go's error result is always nil).
  int64_t Read(uint8_t* p, int64_t n);

  Source* source() const { return src_.get(); }

 private:
  // Lemire's multiply-shift reduction, used by Shuffle only (Go 1 keeps Intn's stream).
  int32_t int31n(int32_t n);

  std::shared_ptr<Source> src_;
  Source64* s64_ = nullptr;
  LockedSource* locked_ = nullptr;
  int64_t read_val_ = 0;
  int8_t read_pos_ = 0;
};

// The process-wide Rand of the top-level functions; seeded with 1 until Seed is called (the
// runner seeds it with the Unix time at start). Safe for concurrent draws.
Rand& Global();

inline void Seed(int64_t seed) { Global().Seed(seed); }
inline int64_t Int63() { return Global().Int63(); }
inline uint32_t Uint32() { return Global().Uint32(); }
inline uint64_t Uint64() { return Global().Uint64(); }
inline int32_t Int31() { return Global().Int31(); }
inline int64_t Int() { return Global().Int(); }
inline int64_t Int63n(int64_t n, const char** panic = nullptr) { return Global().Int63n(n, panic); }
inline int32_t Int31n(int32_t n, const char** panic = nullptr) { return Global().Int31n(n, panic); }
inline int64_t Intn(int64_t n, const char** panic = nullptr) { return Global().Intn(n, panic); }
inline double Float64() { return Global().Float64(); }
inline float Float32() { return Global().Float32(); }
inline std::vector<int64_t> Perm(int64_t n, const char** panic = nullptr) { return Global().Perm(n, panic); }
inline void Shuffle(int64_t n, const std::function<void(int64_t, int64_t)>& swap, const char** panic = nullptr) {
  Global().Shuffle(n, swap, panic);
}
inline double NormFloat64() { return Global().NormFloat64(); }
inline double ExpFloat64() { return Global().ExpFloat64(); }
inline int64_t Read(uint8_t* p, int64_t n) { return Global().Read(p, n); }

}  // namespace zerl::gostd::rand
