// The instruction set. Operands a, b, c are byte offsets into the current frame unless a line
// says otherwise; x is the instruction's immediate (an integer, a double or a pointer). Jump
// targets are relative to the jumping instruction (in instructions).
#pragma once

#include <cstdint>

// Integer families: one opcode per operand width (sign-agnostic) or per integer type.
#define ZERL_W4(X, n) X(n##8) X(n##16) X(n##32) X(n##64)
#define ZERL_T8(X, n) X(n##I8) X(n##I16) X(n##I32) X(n##I64) X(n##U8) X(n##U16) X(n##U32) X(n##U64)
#define ZERL_F2(X, n) X(n##F32) X(n##F64)
#define ZERL_C2(X, n) X(n##C64) X(n##C128)

#define ZERL_OPS(X)                                                                          \
  X(Nop)              /* nothing */                                                          \
  X(Mov1) X(Mov2) X(Mov4) X(Mov8) X(Mov16) X(Mov24) /* a = b, fixed size */                 \
  X(MovN)             /* a = b, c bytes */                                                   \
  X(Zero)             /* clear c bytes at a */                                               \
  X(Const8)           /* a = x (8 bytes) */                                                  \
  X(Const4) X(Const2) X(Const1) /* a = low bytes of x */                                     \
  X(ConstN)           /* a = c bytes copied from x.p */                                      \
  X(FrameAddr)        /* a = fp + b (a transient pointer into the frame) */                  \
  /* integer arithmetic: a = b op c */                                                       \
  ZERL_W4(X, Add) ZERL_W4(X, Sub) ZERL_W4(X, Mul)                                            \
  ZERL_W4(X, And) ZERL_W4(X, Or) ZERL_W4(X, Xor) ZERL_W4(X, AndNot)                          \
  ZERL_T8(X, Div) ZERL_T8(X, Rem) /* panics on a zero divisor */                             \
  ZERL_W4(X, Shl)     /* a = b << c, c a uint64 count */                                     \
  ZERL_T8(X, Shr)     /* a = b >> c, c a uint64 count; arithmetic for signed types */        \
  ZERL_W4(X, Neg) ZERL_W4(X, Com) /* a = -b, a = ^b */                                       \
  X(AddK64)           /* a = b + x (int64) */                                                \
  X(ShiftCheck)       /* panic when the signed count at a is negative */                     \
  /* integer comparisons: a (bool) = b op c */                                               \
  ZERL_W4(X, Eq) ZERL_W4(X, Ne)                                                              \
  ZERL_T8(X, Lt) ZERL_T8(X, Le)                                                              \
  /* fused int64 compare-and-branch: jump by c when a op b (JxxK: b is the immediate x) */    \
  X(JEq64) X(JNe64) X(JLt64) X(JLe64) X(JGt64) X(JGe64)                                      \
  X(JEqK64) X(JNeK64) X(JLtK64) X(JLeK64) X(JGtK64) X(JGeK64)                                \
  /* floats and complex numbers */                                                           \
  ZERL_F2(X, Add) ZERL_F2(X, Sub) ZERL_F2(X, Mul) ZERL_F2(X, Div) ZERL_F2(X, Neg)            \
  ZERL_F2(X, Eq) ZERL_F2(X, Ne) ZERL_F2(X, Lt) ZERL_F2(X, Le)                                \
  ZERL_C2(X, Add) ZERL_C2(X, Sub) ZERL_C2(X, Mul) ZERL_C2(X, Div) ZERL_C2(X, Neg)            \
  ZERL_C2(X, Eq) ZERL_C2(X, Ne)                                                              \
  /* conversions: a = T(b) */                                                                \
  X(SExt8) X(SExt16) X(SExt32) X(ZExt8) X(ZExt16) X(ZExt32) /* to 64 bits */                 \
  X(I64toF64) X(U64toF64) X(I64toF32) X(U64toF32)                                            \
  X(F64toI64) X(F64toU64) X(F32toI64) X(F32toU64) X(F32toF64) X(F64toF32)                    \
  X(C64toC128) X(C128toC64)                                                                  \
  X(MakeC64) X(MakeC128) /* a = complex(b, c) */                                             \
  /* booleans and control */                                                                 \
  X(Not)              /* a = !b */                                                           \
  X(Jmp)              /* jump by a */                                                        \
  X(JmpIf) X(JmpIfNot) /* jump by b when the bool at a is (not) set */                       \
  X(Call)             /* call the function x.p; its frame starts at a */                     \
  X(CallClosure)      /* call the func value at b; frame at a */                             \
  X(CallIface)        /* call method c of the interface at b; frame at a */                  \
  X(Ret)              /* return from the current function */                                 \
  X(RunDefers)        /* run the next deferred call, returning to the Jmp back after it; when  \
                         none is left, finish unwinding or go on after that Jmp */           \
  X(Defer)            /* push a deferred call of the func value at b with x bytes of args at a */ \
  X(LoadCapture)      /* a = captured pointer number b of the running closure */             \
  X(MakeClosure)      /* a = new closure of function x.p with the c pointers at b.. */        \
  X(MakeBound)        /* a = method value: method x.p bound to the c-byte receiver at b */   \
  X(TailCall)         /* continue in function x.p with the current frame (wrappers) */       \
  X(MakeBoundIface)   /* a = method value: method c of the interface at b */                 \
  X(Panic)            /* panic with the interface{} at a */                                  \
  X(Recover)          /* a = recover() */                                                    \
  X(Unreachable)      /* missing return: cannot be reached in checked code */                \
  /* memory */                                                                               \
  X(New)              /* a = new zeroed object of x bytes (c: 1 when it holds pointers) */    \
  X(GLoad) X(GLoad8)  /* a = *x.p, c bytes (package variables) */                            \
  X(GStore) X(GStore8) /* *x.p = b, c bytes */                                               \
  X(GAddr)            /* a = x.p */                                                          \
  X(Load) X(Load8)    /* a = *(b + x), c bytes; nil b panics */                              \
  X(LoadRecv)         /* a = *b, c bytes: a value method's receiver; nil b panics with the   \
                         text at x (the method called using a nil pointer) */                \
  X(Store) X(Store8)  /* *(a + x) = b, c bytes; nil a panics */                              \
  X(NilCheck)         /* panic when the pointer at a is nil */                               \
  X(AddrOff)          /* a = b + x (field address); nil b panics */                          \
  X(IndexAddr)        /* a = &slice(b)[c], element size d; bounds checked */                 \
  X(ArrIndexAddr)     /* a = b + c * d (element size d); bounds checked against length x */               \
  X(SliceLoad8)       /* a = slice(b)[c] for 8-byte elements */                              \
  X(SliceStore8)      /* slice(a)[b] = c for 8-byte elements */                              \
  X(BoundsCheck)      /* panic unless 0 <= a < b (both int64) */                             \
  X(SliceToArrPtr)    /* a = (*[x]T)(slice b); panics when len(b) < x */                     \
  X(UnsafeSlice)      /* a = unsafe.Slice(pointer b, length c), element size x */            \
  /* strings */                                                                              \
  X(StrConcat)        /* a = b + c */                                                        \
  X(StrEq) X(StrNe) X(StrLt) X(StrLe) /* a = b op c */                                       \
  X(StrIndex)         /* a = b[c] (a byte) */                                                \
  X(StrSlice)         /* a = b[c:d]; d < 0: to the end */               \
  X(StrFromBytes) X(BytesFromStr) X(StrFromRunes) X(RunesFromStr) X(StrFromRune)            \
  X(StrNext)          /* decode the rune of string b at index c: a = rune, a+8 = next index */ \
  /* slices, arrays, maps */                                                                 \
  X(SliceSlice)       /* a = b[lo:hi:max]; lo, hi, max at c, c+8, c+16; x: elem size, d: flags (1 hi, 2 max) */  \
  X(ArrSlice)         /* a = (*[n]T)(b)[lo:hi:max]; like SliceSlice, the next Nop's x is n */                       \
  X(MakeSlice)        /* a = make([]T, len at b, cap at c); elem type x.p */                 \
  X(Append)           /* a = b grown by the int at c elements; elem type x.p */              \
  X(AppendSlice)      /* a = append(a, b...); elem type x.p */                              \
  X(Copy)             /* a = copy(b, c) (c a slice, or a string when x.i & 1) */              \
  X(MakeMap)          /* a = make(map, hint at b); map type x.p */                           \
  X(MapIndex)         /* a = m[key]: map at b, key at c; map type x.p; ok flag at d when d >= 0 */ \
  X(MapAssign)        /* m[key] = value: map at a, key at b, value at c */                   \
  X(MapDelete)        /* delete(m at a, key at b) */                                         \
  X(MapLen)           /* a = len(map at b) */                                                \
  X(MapIterInit)      /* a = iterator over the map at b */                                   \
  X(MapIterNext)      /* advance iterator at a; key to b, value to c (-1: none); jump by d when done */ \
  /* channels and goroutines */                                                             \
  X(MakeChan)         /* a = make(chan T, b); elem type x.p */                                \
  X(Send)             /* send the value at b on channel a */                                 \
  X(Recv)             /* a = <-channel b; ok flag at d when d >= 0 */                         \
  X(Close)            /* close(channel a) */                                                 \
  X(ChanLen) X(ChanCap) /* a = len/cap(channel b) */                                         \
  X(Select)           /* b = index of the case run among c cases at a (-1: default when d) */ \
  X(Go)               /* start a goroutine calling the func value at b with x bytes of args at a */ \
  /* interfaces */                                                                           \
  X(MakeEface)        /* a = interface{}(b) of type x.p */                                   \
  X(MakeIface)        /* a = iface(b) with itab x.p */                                       \
  X(IfaceToEface)     /* a = interface{}(b) for a non-empty interface b */                   \
  X(IfaceConv)        /* a = b converted to the non-empty interface x.p (b: interface{} form); nil stays nil */ \
  X(AssertType)       /* a = b.(T) concrete: type x.p, size c; panics unless ok */           \
  X(AssertTypeOk)     /* like AssertType, ok flag at d */                             \
  X(AssertIface)      /* a = b.(I) for interface type x.p; c: 1 when the result is an eface */ \
  X(AssertIfaceOk)    /* like AssertIface, ok flag at d */                       \
  X(TypeOf)           /* a = dynamic type of the interface{} b (null for nil) */             \
  X(TypeIs)           /* a = (type at b is x.p) */                                          \
  X(TypeImpl)         /* a = (type at b implements interface x.p) */                         \
  X(IfaceEq) X(IfaceNe) /* a = b == c for two interface{} values */                          \
  X(ValEq) X(ValNe)   /* a = b == c for values of type x.p (structs, arrays) */              \
  /* output */                                                                               \
  X(Print)            /* buffer print's text of the value at a of type x.p (c: 1 space before) */ \
  X(PrintEnd)         /* write the buffered print text (a: 1 with a newline) */              \
  X(Halt)             /* leave the loop (end of a call from C++) */                          \
  /* fixed-size forms that fuse.cpp puts in place of Load, Store and Zero (same operands) */ \
  X(Load1) X(Load16) X(Load24) X(Store1) X(Store16) X(Store24) X(Zero8) X(Zero16) X(Zero24) \
  /* Pairs fused by fuse.cpp. The first instruction of a pair becomes one of these and does \
     both, reading the second's operands from the next instruction, which stays in place   \
     (a jump may land on it); then it goes on after the pair. */                            \
  /* AddK64, then Jxx64 or JxxK64 */                                                        \
  X(AddKJEq64) X(AddKJNe64) X(AddKJLt64) X(AddKJLe64) X(AddKJGt64) X(AddKJGe64)             \
  X(AddKJEqK64) X(AddKJNeK64) X(AddKJLtK64) X(AddKJLeK64) X(AddKJGtK64) X(AddKJGeK64)       \
  /* Const8, then the named operation */                                                    \
  X(KSub64) X(KMul64) X(KAnd64) X(KOr64) X(KXor64) X(KShl64) X(KShrI64) X(KShrU64)          \
  X(KDivI64) X(KRemI64) X(KAddF64) X(KSubF64) X(KMulF64) X(KDivF64)                         \
  /* IndexAddr, then a Load or Store through the address: of 1, 8 or c bytes */             \
  X(IndexLoad1) X(IndexLoad8) X(IndexLoad) X(IndexStore1) X(IndexStore8) X(IndexStore)      \
  /* the named comparison, then JmpIf (d = 1) or JmpIfNot (d = 0) */                        \
  X(BrEq8) X(BrNe8) X(BrEqF64) X(BrNeF64) X(BrLtF64) X(BrLeF64) X(BrStrEq) X(BrStrNe)       \
  X(BrLtI64) X(BrLeI64) X(BrLtU64) X(BrLeU64)                                               \
  X(Mov8x2)           /* Mov8, then Mov8 */                                                  \
  /* the first, then a direct jump to the second's code (no dispatch) */                    \
  X(Mov1Ret) X(Mov8Ret) X(Mov16Ret) X(Mov24Ret) X(Add64Ret) X(AddF64Ret) X(MulF64Ret) X(LtI64Ret) \
  X(AddK64Call) X(Mov8Call) X(Const8Call) X(Mov24Call) X(AddK64CallIface) X(Mov8CallIface)  \
  X(Add64JLt64) X(Add64JLe64) X(Add64JGt64) X(Add64JGe64)                                   \
  X(LoadCaptureLoad8) X(LoadCaptureLoad24) X(Load24SliceLoad8) X(Const1Store1) X(Const8Store8) \
  X(Const8x2)         /* Const8, then Const8 */                                              \
  X(LoadRecvNop)      /* LoadRecv, then past the Nop after it */                             \
  /* triples: the first two, then a direct jump to the third's code */                      \
  X(Mov8x2Call) X(Mov8x2CallIface) X(Mov8x2CallClosure) /* Mov8, Mov8, the call */          \
  X(LoadCaptureSliceLoad8) /* LoadCapture, Load24, SliceLoad8 */                             \
  X(SliceLoad8LtI64Ret)    /* SliceLoad8, LtI64, Ret */                                      \
  X(IndexConst1Store1)     /* IndexAddr, Const1, Store1 */                                   \
  X(IndexLoad1JmpIf) X(IndexLoad1JmpIfNot) /* IndexAddr, Load1, the jump */

namespace zerl::vm {

enum class Op : uint16_t {
#define ZERL_OP_ENUM(n) n,
  ZERL_OPS(ZERL_OP_ENUM)
#undef ZERL_OP_ENUM
      Count_
};

const char* op_name(Op op);

union Imm {
  int64_t i;
  double f;
  const void* p;
};

struct Instr {
  Op op = Op::Nop;
  uint8_t u = 0;  // bounds checks: bit i set when index operand i (x, or lo, hi, max) is unsigned
  int32_t a = 0, b = 0, c = 0, d = 0;
  Imm x{0};
};

}  // namespace zerl::vm
