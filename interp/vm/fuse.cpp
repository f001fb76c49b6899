// Peephole selection over a finished function: fixed-size forms of Load/Store/Zero, and fused
// pairs of adjacent instructions (one dispatch instead of two on the hot paths).
//
// A fused instruction replaces the first of a pair and keeps its operands; the second stays as
// it was, so a jump that lands on it still runs it alone. Pairs are fused only within one source
// line, so a run-time error in either half reports the line it would have.
#include "interp/vm/fuse.h"

#include <array>
#include <cstddef>
#include <utility>

namespace zerl::vm {

namespace {

struct Pair {
  Op first, second, fused;
};

#define JPAIRS(cc) {Op::AddK64, Op::J##cc##64, Op::AddKJ##cc##64}, {Op::AddK64, Op::J##cc##K64, Op::AddKJ##cc##K64},
#define BR(cmp) {Op::cmp, Op::JmpIf, Op::Br##cmp}, {Op::cmp, Op::JmpIfNot, Op::Br##cmp},
constexpr Pair kPairs[] = {
    JPAIRS(Eq) JPAIRS(Ne) JPAIRS(Lt) JPAIRS(Le) JPAIRS(Gt) JPAIRS(Ge)
    {Op::Const8, Op::Sub64, Op::KSub64},
    {Op::Const8, Op::Mul64, Op::KMul64},
    {Op::Const8, Op::And64, Op::KAnd64},
    {Op::Const8, Op::Or64, Op::KOr64},
    {Op::Const8, Op::Xor64, Op::KXor64},
    {Op::Const8, Op::Shl64, Op::KShl64},
    {Op::Const8, Op::ShrI64, Op::KShrI64},
    {Op::Const8, Op::ShrU64, Op::KShrU64},
    {Op::Const8, Op::DivI64, Op::KDivI64},
    {Op::Const8, Op::RemI64, Op::KRemI64},
    {Op::Const8, Op::AddF64, Op::KAddF64},
    {Op::Const8, Op::SubF64, Op::KSubF64},
    {Op::Const8, Op::MulF64, Op::KMulF64},
    {Op::Const8, Op::DivF64, Op::KDivF64},
    {Op::IndexAddr, Op::Load1, Op::IndexLoad1},
    {Op::IndexAddr, Op::Load8, Op::IndexLoad8},
    {Op::IndexAddr, Op::Load16, Op::IndexLoad},
    {Op::IndexAddr, Op::Load24, Op::IndexLoad},
    {Op::IndexAddr, Op::Load, Op::IndexLoad},
    {Op::IndexAddr, Op::Store1, Op::IndexStore1},
    {Op::IndexAddr, Op::Store8, Op::IndexStore8},
    {Op::IndexAddr, Op::Store16, Op::IndexStore},
    {Op::IndexAddr, Op::Store24, Op::IndexStore},
    {Op::IndexAddr, Op::Store, Op::IndexStore},
    BR(Eq8) BR(Ne8) BR(EqF64) BR(NeF64) BR(LtF64) BR(LeF64) BR(StrEq) BR(StrNe)
    BR(LtI64) BR(LeI64) BR(LtU64) BR(LeU64)
    {Op::Mov8, Op::Mov8, Op::Mov8x2},
    {Op::Mov1, Op::Ret, Op::Mov1Ret},
    {Op::Mov8, Op::Ret, Op::Mov8Ret},
    {Op::Mov16, Op::Ret, Op::Mov16Ret},
    {Op::Mov24, Op::Ret, Op::Mov24Ret},
    {Op::Add64, Op::Ret, Op::Add64Ret},
    {Op::AddF64, Op::Ret, Op::AddF64Ret},
    {Op::MulF64, Op::Ret, Op::MulF64Ret},
    {Op::LtI64, Op::Ret, Op::LtI64Ret},
    {Op::AddK64, Op::Call, Op::AddK64Call},
    {Op::Mov8, Op::Call, Op::Mov8Call},
    {Op::Const8, Op::Call, Op::Const8Call},
    {Op::Mov24, Op::Call, Op::Mov24Call},
    {Op::AddK64, Op::CallIface, Op::AddK64CallIface},
    {Op::Mov8, Op::CallIface, Op::Mov8CallIface},
    {Op::Add64, Op::JLt64, Op::Add64JLt64},
    {Op::Add64, Op::JLe64, Op::Add64JLe64},
    {Op::Add64, Op::JGt64, Op::Add64JGt64},
    {Op::Add64, Op::JGe64, Op::Add64JGe64},
    {Op::LoadCapture, Op::Load8, Op::LoadCaptureLoad8},
    {Op::LoadCapture, Op::Load24, Op::LoadCaptureLoad24},
    {Op::Load24, Op::SliceLoad8, Op::Load24SliceLoad8},
    {Op::Const1, Op::Store1, Op::Const1Store1},
    {Op::Const8, Op::Store8, Op::Const8Store8},
    {Op::Const8, Op::Const8, Op::Const8x2},
    {Op::LoadRecv, Op::Nop, Op::LoadRecvNop},
};
#undef JPAIRS
#undef BR

struct Triple {
  Op first, second, third, fused;
};

constexpr Triple kTriples[] = {
    {Op::Mov8, Op::Mov8, Op::Call, Op::Mov8x2Call},
    {Op::Mov8, Op::Mov8, Op::CallIface, Op::Mov8x2CallIface},
    {Op::Mov8, Op::Mov8, Op::CallClosure, Op::Mov8x2CallClosure},
    {Op::LoadCapture, Op::Load24, Op::SliceLoad8, Op::LoadCaptureSliceLoad8},
    {Op::SliceLoad8, Op::LtI64, Op::Ret, Op::SliceLoad8LtI64Ret},
    {Op::IndexAddr, Op::Const1, Op::Store1, Op::IndexConst1Store1},
    {Op::IndexAddr, Op::Load1, Op::JmpIf, Op::IndexLoad1JmpIf},
    {Op::IndexAddr, Op::Load1, Op::JmpIfNot, Op::IndexLoad1JmpIfNot},
};

constexpr size_t kOps = size_t(Op::Count_);

struct Tables {
  std::array<Op, kOps> origin{};        // a fused op's first instruction; else the op itself
  std::array<bool, kOps> leads_pair{};  // the op begins some pair
  std::array<bool, kOps> leads_triple{};
};

const Tables& tables() {
  static const Tables t = [] {
    Tables t;
    for (size_t i = 0; i < kOps; i++) t.origin[i] = Op(i);
    for (const Pair& p : kPairs) {
      t.origin[size_t(p.fused)] = p.first;
      t.leads_pair[size_t(p.first)] = true;
    }
    for (const Triple& p : kTriples) {
      t.origin[size_t(p.fused)] = p.first;
      t.leads_triple[size_t(p.first)] = true;
    }
    return t;
  }();
  return t;
}

Op fused_of(Op first, Op second) {
  for (const Pair& p : kPairs)
    if (p.first == first && p.second == second) return p.fused;
  return Op::Nop;
}

Op sized(const Instr& in) {
  switch (in.op) {
    case Op::Load: return in.c == 1 ? Op::Load1 : in.c == 16 ? Op::Load16 : in.c == 24 ? Op::Load24 : in.op;
    case Op::Store: return in.c == 1 ? Op::Store1 : in.c == 16 ? Op::Store16 : in.c == 24 ? Op::Store24 : in.op;
    case Op::Zero: return in.c == 8 ? Op::Zero8 : in.c == 16 ? Op::Zero16 : in.c == 24 ? Op::Zero24 : in.op;
    default: return in.op;
  }
}

// Whether the fused form may stand for this pair: operand shapes it relies on.
bool fits(Op fused, const Instr& x, Instr& y) {
  switch (fused) {
    case Op::KMul64: case Op::KAnd64: case Op::KOr64: case Op::KXor64: case Op::KAddF64: case Op::KMulF64:
      if (y.b == x.a && y.c != x.a) std::swap(y.b, y.c);  // commutative: the constant goes right
      return y.c == x.a && y.b != x.a;
    case Op::KSub64: case Op::KSubF64: case Op::KDivF64:
      return y.c == x.a && y.b != x.a;
    case Op::KShl64: case Op::KShrI64: case Op::KShrU64:
      return y.c == x.a && y.b != x.a && x.x.i >= 0 && x.x.i < 64;
    case Op::KDivI64: case Op::KRemI64:
      return y.c == x.a && y.b != x.a && x.x.i != 0 && x.x.i != -1;
    case Op::IndexLoad1: case Op::IndexLoad8: case Op::IndexLoad:
      return y.b == x.a;
    case Op::IndexStore1: case Op::IndexStore8: case Op::IndexStore:
      return y.a == x.a && y.b != x.a;
    default:
      if (fused >= Op::BrEq8 && fused <= Op::BrLeU64) return y.a == x.a;  // a branch on the result
      if (fused >= Op::AddKJEq64 && fused <= Op::AddKJGeK64) return y.a == x.a && y.b != x.a;  // on the sum
      return true;
  }
}

}  // namespace

void fuse(std::vector<Instr>& code, const std::vector<int32_t>& lines) {
  const Tables& t = tables();
  const auto& org = t.origin;
  for (Instr& in : code) in.op = sized(in);
  for (size_t i = 0; i + 1 < code.size(); i++) {
    Instr& x = code[i];
    Instr& y = code[i + 1];
    if (!t.leads_pair[size_t(x.op)]) continue;  // also: fused already
    if (i + 1 < lines.size() && lines[i] != lines[i + 1]) continue;
    // The second may be the first of another fused pair: its operands are unchanged.
    Op f = fused_of(x.op, org[size_t(y.op)]);
    if (f == Op::Nop || !fits(f, x, y)) continue;
    if (f >= Op::BrEq8 && f <= Op::BrLeU64) x.d = y.op == Op::JmpIf ? 1 : 0;
    x.op = f;
  }
  // Triples replace what the pass above made of their first instruction. They run their three
  // instructions as written, so they need no operand checks.
  for (size_t i = 0; i + 2 < code.size(); i++) {
    if (i + 2 < lines.size() && (lines[i] != lines[i + 1] || lines[i] != lines[i + 2])) continue;
    Op a = org[size_t(code[i].op)], b = org[size_t(code[i + 1].op)], c = org[size_t(code[i + 2].op)];
    if (!t.leads_triple[size_t(a)]) continue;
    for (const Triple& p : kTriples) {
      if (p.first == a && p.second == b && p.third == c) {
        code[i].op = p.fused;
        break;
      }
    }
  }
}

}  // namespace zerl::vm
