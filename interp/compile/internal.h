// Shared state of the compiler's files: the program-wide tables (Program) and the per-function
// code generator (FuncGen).
#pragma once

#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "interp/compile/compiler.h"
#include "interp/runtime/gc.h"
#include "interp/runtime/rtype.h"
#include "interp/syntax/ast.h"
#include "interp/types/checker.h"
#include "interp/types/context.h"
#include "interp/vm/func.h"

namespace zerl::compile {

namespace T = zerl::types;
using namespace zerl::syntax;
using vm::Instr;
using vm::Op;

// Go's limit of a function's frame; the VM's goroutine stacks hold at least one such frame.
constexpr int64_t kMaxFrame = int64_t(1) << 30;
// A local variable larger than this lives in the heap, as in Go.
constexpr int64_t kMaxStackVar = int64_t(10) << 20;

// Layout of a call's argument area: [results][params][receiver].
struct SigLayout {
  int32_t results_size = 0, params_off = 0, params_size = 0, recv_off = -1, recv_size = 0, args_end = 0;
  int64_t bytes = 0;  // the area's size (the int32 offsets saturate at kMaxFrame)
  std::vector<int32_t> res_offs, param_offs;  // results: from 0; params: from params_off
};
SigLayout sig_layout(T::Signature* sig, T::Type* recv);

// Value classes that select typed instructions.
enum class VK : uint8_t { Bool, I8, I16, I32, I64, U8, U16, U32, U64, F32, F64, C64, C128, Str, Word, Slice, Eface, Iface, Agg };
VK vk_of(T::Type* t);
// F[int]: a generic function's instance, which is the function that its F identifier denotes.
inline bool is_func_instance(Expr* e) {
  auto* ix = e->as<IndexExpr>();
  return ix && ix->mode == ExprMode::Value && !ix->indices.empty() && ix->indices[0]->mode == ExprMode::TypeExpr;
}

inline bool vk_int(VK k) { return k >= VK::I8 && k <= VK::U64; }
inline bool vk_signed(VK k) { return k >= VK::I8 && k <= VK::I64; }
inline int vk_width(VK k) {  // index 0..3 for 8/16/32/64 bits
  switch (k) {
    case VK::I8: case VK::U8: case VK::Bool: return 0;
    case VK::I16: case VK::U16: return 1;
    case VK::I32: case VK::U32: return 2;
    default: return 3;
  }
}

// The //line and /*line*/ directives of a file: from each directive's position on, positions
// map to the file and line it names.
struct LineMap {
  struct Directive {
    Pos at;
    std::string file;
    int32_t line;
  };
  std::vector<Directive> dirs;  // in source order
  void build(const syntax::File& f);
  // The directive in force at (line, col), or null.
  const Directive* at(int32_t line, int32_t col) const;
};

class Program {
 public:
  explicit Program(Compiler* c) : compiler(c) {}
  Compiler* compiler;

  vm::Func* func_of(T::Func* f);        // a declared function or method (value entry)
  vm::Func* ptr_entry_of(T::Func* f);   // a value method entered with a pointer to its receiver
  vm::Func* new_func(std::string name, std::string file);
  void* global(T::Var* v);
  const rt::RType* rtype(T::Type* t) { return rt::type_of(t); }
  const rt::Itab* itab(T::Type* iface, T::Type* concrete);
  const void* string_literal(const std::string& s);  // a static GoString
  vm::Func* method_expr(T::Type* recv, T::Func* m, const std::vector<int>& path);  // func value for T.m
  void* method_entry(const rt::RType* t, const rt::RMethod* m);
  std::string func_name(T::Func* f);

  // Bodies waiting to be compiled.
  struct Job {
    vm::Func* out;
    T::Func* obj;
  };
  std::deque<Job> jobs;
  void compile_pending();

  std::string file;  // current file name
  std::vector<std::unique_ptr<vm::Func>> funcs;
  std::unordered_map<T::Func*, vm::Func*> func_map, ptr_map;
  std::unordered_map<T::Var*, void*> globals;
  std::map<std::pair<T::Type*, T::Func*>, vm::Func*> mexpr_map;
  std::map<std::pair<const rt::RType*, const rt::RMethod*>, vm::Func*> entry_map;
  std::recursive_mutex entry_mu;
  // Frame values named by expressions the compiler makes (the results of f() in copy(f())).
  std::deque<T::Var> spill_vars;
  std::deque<Ident> spill_idents;
  std::deque<std::string> literal_bytes;  // texts that instructions point to
  rt::RootList roots;  // package variables, literals and script results
  std::unordered_map<std::string, const void*> literals;
  std::vector<std::string> errors;
  std::unordered_map<vm::Func*, int> closure_counts;
  std::unordered_map<std::string, int> init_counts;  // init functions so far, by package path
  vm::Func* package_init = nullptr;
  LineMap line_map;  // of the file being compiled  // the code of the file being compiled that sets package variables
  std::deque<T::Constant> consts;
  std::unordered_map<const void*, size_t> init_done;  // per checker: init_order() entries compiled
  const T::Constant* compiler_const(T::Constant c) { return &consts.emplace_back(std::move(c)); }
};

// Where a value lives.
struct Place {
  enum Kind : uint8_t { Frame, Mem, Global, MapElem, SliceElem, Blank } kind = Frame;
  int32_t off = 0;     // Frame: the value's offset; Mem: offset of the pointer; MapElem: the map;
                       // SliceElem: the slice (its index is checked when the place is used)
  int64_t disp = 0;    // Mem: added to the pointer; Global: added to addr; SliceElem: element size
  void* addr = nullptr;
  int32_t key = 0;     // MapElem: the key's offset; SliceElem: the index's
  uint8_t ukey = 0;    // SliceElem: the index is unsigned
  T::Type* map = nullptr;
};

struct CompileError {
  std::string msg;
};

struct VarLoc {
  int32_t off;
  bool boxed;  // the slot holds a pointer to the variable's heap cell
};

class FuncGen {
 public:
  FuncGen(Program& p, vm::Func* out, FuncGen* outer);

  // Compiles a function body with signature sig (recv: the receiver var or null).
  void body(T::Signature* sig, T::Var* recv, FieldList* params, FieldList* results, BlockStmt* body,
            bool value_recv_ptr_entry);
  // Compiles top-level statements of script text / package initialisation into out.
  void begin_plain();
  void end_plain();

  Program& P;
  vm::Func* F;
  FuncGen* outer;
  int line = 0, col = 0;  // the source position of the code being emitted

  // ---- emission ----
  Instr& emit(Op op, int32_t a = 0, int32_t b = 0, int32_t c = 0);
  Instr& emitp(Op op, int32_t a, int32_t b, int32_t c, const void* p);
  int pc() const { return int(F->code.size()); }
  void patch(int at) { patch_to(at, pc()); }
  void patch_to(int at, int target);
  void set_line(Node* n) {
    if (n) set_pos(n->pos);
  }
  void set_pos(Pos p) {
    if (p.line) line = p.line, col = p.col;
  }

  // ---- frame ----
  int32_t top = 0, max_top = 0;
  int32_t floor = 0;  // slots below stay allocated after the current statement (variables)
  int32_t alloc(int64_t size, int64_t align = 8);
  int64_t frame_bytes = 0;  // the frame's size when it passes kMaxFrame (offsets saturate there)
  // Fails the compilation when the frame passed kMaxFrame, with Go's message at `at`.
  void check_frame(Node* at);
  int32_t alloc_keep(int64_t size, int64_t align = 8);
  bool visible(T::Var* v);
  VarLoc scratch_loc{0, false};
  void prologue(T::Var* recv);
  int32_t temp(T::Type* t) { return alloc(t->size(), t->align()); }
  std::unordered_map<T::Var*, VarLoc> vars;
  std::vector<T::Var*> captures;  // closure slots, in order
  VarLoc* lookup(T::Var* v);
  VarLoc declare(T::Var* v);     // allocates (and boxes) a local variable, uninitialised
  void declare_zero(T::Var* v);  // a local variable with its zero value

  // ---- values ----
  void move(int32_t dst, int32_t src, int64_t size);
  void zero(int32_t dst, int64_t size);
  void const_value(const T::Constant* c, T::Type* t, int32_t dst);
  int32_t const_int(int64_t v);
  void fix_pool();
  int32_t expr(Expr* e, int32_t dst = -1);
  int32_t expr_to(Expr* e, T::Type* target, int32_t dst = -1);
  // Converts the value at src of type from to the assignable type to, at dst (or a temp).
  int32_t convert_assign(int32_t src, T::Type* from, T::Type* to, int32_t dst = -1);
  int32_t to_eface(int32_t src, T::Type* from);
  void cond(Expr* e, bool jump_if, std::vector<int>& jumps);

  Place place(Expr* e);
  int32_t read(const Place& p, T::Type* t, int32_t dst = -1);
  void write(const Place& p, int32_t src, T::Type* t);
  int32_t addr(const Place& p);
  Place stable(Place p);
  Place field_place(Place base, T::Type* base_type, const std::vector<int>& path, size_t n, T::Type** out_type);
  Place assign_place(Expr* l);
  Place elem_place(const Place& p);  // a SliceElem's element, after its index check
  Place deref(int32_t ptr_slot) {
    Place p;
    p.kind = Place::Mem;
    p.off = ptr_slot;
    return p;
  }

  int32_t binary(BinaryExpr* e, int32_t dst);
  int32_t compare(Tok op, Expr* x, Expr* y, int32_t dst);
  int32_t compare_locs(Tok op, int32_t x, T::Type* tx, int32_t y, T::Type* ty, int32_t dst);
  void build_slice(T::Type* elem, const std::vector<std::pair<int32_t, T::Type*>>& vals, int32_t dst);
  int32_t iface_receiver(SelectorExpr* s);
  int32_t unary(UnaryExpr* e, int32_t dst);
  int32_t arith(Tok op, VK k, int32_t x, int32_t y, int32_t dst, T::Type* t);
  int32_t shift(Tok op, T::Type* t, int32_t x, Expr* count, int32_t dst);
  int32_t conversion(Expr* x, T::Type* to, int32_t dst);
  int32_t convert_value(int32_t src, T::Type* from, T::Type* to, int32_t dst);
  int32_t composite(CompositeLit* e, int32_t dst);
  int32_t func_lit(FuncLit* e, int32_t dst);
  int32_t selector(SelectorExpr* e, int32_t dst);
  int32_t index(IndexExpr* e, int32_t dst);
  int32_t slice_expr(SliceExpr* e, int32_t dst);
  int32_t type_assert(TypeAssertExpr* e, T::Type* to, int32_t dst, int32_t ok_dst);
  int32_t map_index(IndexExpr* e, T::Type* vt, int32_t dst, int32_t ok_dst);
  int32_t index_value(Expr* i);  // an index as int64
  static uint8_t unsigned_index(Expr* i);  // 1 when i is of an unsigned type (Instr::u)
  void index_value_into(Expr* i, int32_t dst);
  void composite_into(CompositeLit* e, T::Type* t, int32_t dst);
  int& closure_count(vm::Func* f) { return P.closure_counts[f]; }

  // ---- calls ----
  // Lays out and performs a call; returns the offset of its results area.
  int32_t call(CallExpr* e, bool defer = false, bool go = false);
  int32_t builtin(CallExpr* e, T::BuiltinId id, int32_t dst);
  int32_t builtin_spread(CallExpr* e, T::BuiltinId id, int32_t dst);  // a built-in's args from f()
  int32_t call_value(CallExpr* e, int32_t dst);
  // Receiver value for method m of the selection, placed at dst (recv_size bytes).
  void receiver(SelectorExpr* s, T::Func* m, int32_t dst);
  // base_is_operand: base is what a pointer operand points to (p.M() then needs no deref of p).
  void method_recv(Place base, T::Type* bt, const std::vector<int>& path, T::Func* m, int32_t dst,
                   bool base_is_operand = true);
  void args(CallExpr* e, T::Signature* sig, const SigLayout& L, int32_t cb);
  int32_t method_value(SelectorExpr* e, int32_t dst);

  // ---- statements ----
  void stmt(Stmt* s);
  void block(const std::vector<Stmt*>& list);
  void assign(AssignStmt* s);
  void define(AssignStmt* s);
  void op_assign(AssignStmt* s);
  void var_spec(ValueSpec* s);
  void if_stmt(IfStmt* s);
  void for_stmt(ForStmt* s);
  void range_stmt(RangeStmt* s);
  void switch_stmt(SwitchStmt* s);
  void type_switch(TypeSwitchStmt* s);
  void return_stmt(ReturnStmt* s);
  void branch(BranchStmt* s);
  void defer_stmt(DeferStmt* s);
  void defer_builtin(CallExpr* c, bool go = false);
  void select_stmt(SelectStmt* s);
  int32_t recv(Expr* chan, T::Type* elem, int32_t dst, int32_t ok_dst);
  void tuple_assign(const std::vector<Expr*>& lhs, Expr* rhs, bool define);
  void store_to(Expr* lhs, int32_t src, T::Type* src_type, bool define);

  struct Target {
    Stmt* stmt;
    std::vector<int> breaks, continues;
  };
  std::vector<Target> targets;
  Target* target_of(Stmt* s);
  std::unordered_map<LabeledStmt*, int> label_pc;
  std::vector<std::pair<int, LabeledStmt*>> gotos;
  std::vector<int> fallthroughs;  // pending fallthrough jumps of the current case
  std::vector<int> returns;       // jumps to the epilogue

  // function state
  T::Signature* sig = nullptr;
  SigLayout L;
  std::vector<T::Var*> result_vars;   // named results (or null entries)
  std::vector<VarLoc> result_locs;
  int results_zero_at = -1;  // a Nop that becomes the clearing of unnamed results if needed
  void epilogue();

  [[noreturn]] void unsupported(Node* n, const std::string& what);
};

std::string pos_str(Program& P, Node* n);
T::Type* path_end(T::Type* t, const std::vector<int>& path);

}  // namespace zerl::compile
