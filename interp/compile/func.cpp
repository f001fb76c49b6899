// Per-function code generation: emission, the frame's slots, variables, prologue and epilogue.
#include <algorithm>
#include <cstring>

#include "interp/compile/internal.h"

namespace zerl::compile {

namespace {
// Turns one function's body into instructions and hands out the byte offsets of its frame. For a
// function, body fixes the argument area, prologue binds receiver, parameters and results above or
// inside it, the statements are compiled, and epilogue resolves the jumps gathered in returns and
// gotos. Script text and package initialisation use begin_plain and end_plain instead. A variable
// lives either in the frame or in a heap cell whose pointer sits in its slot, and vars records
// which. LineMap must be built before emission, since emit consults it for the line and file of an
// instruction.
int64_t align_up(int64_t x, int64_t a) { return (x + a - 1) / a * a; }
}  // namespace

FuncGen::FuncGen(Program& p, vm::Func* out, FuncGen* o) : P(p), F(out), outer(o) {
  line = out->line;
  top = max_top = out->frame_size;
}

// The returned reference points into F->code, so it is good only until the next emit, which may
// reallocate the vector. Each call also adds one entry to F->lines, keeping it parallel to the
// code.
Instr& FuncGen::emit(Op op, int32_t a, int32_t b, int32_t c) {
  Instr in;
  in.op = op;
  in.a = a;
  in.b = b;
  in.c = c;
  F->code.push_back(in);
  const LineMap::Directive* d = P.line_map.dirs.empty() ? nullptr : P.line_map.at(line, col);
  if (!d) {
    F->lines.push_back(line);
    if (!F->file_of.empty()) F->file_of.push_back(-1);
    return F->code.back();
  }
  F->lines.push_back(d->line + (line - d->at.line));
  auto it = std::find(F->files.begin(), F->files.end(), d->file);
  if (it == F->files.end()) it = F->files.insert(it, d->file);
  // file_of stays empty until a directive first applies. The new instruction is already in code,
  // so size() - 1 pads just the earlier ones with -1, meaning no directive's file.
  F->file_of.resize(F->code.size() - 1, -1);
  F->file_of.push_back(int16_t(it - F->files.begin()));
  return F->code.back();
}

void LineMap::build(const syntax::File& f) {
  dirs.clear();
  std::string prev = f.filename;
  auto digits = [](std::string_view s, size_t* at) -> int64_t {
    // the number after the last ':' of s, or -1
    size_t c = s.rfind(':');
    if (c == std::string_view::npos || c + 1 == s.size()) return -1;
    int64_t n = 0;
    for (size_t i = c + 1; i < s.size(); i++) {
      // The bound is tested before multiplying, so n cannot overflow int64 however many digits
      // follow.
      if (s[i] < '0' || s[i] > '9' || n > (int64_t(1) << 30)) return -1;
      n = n * 10 + (s[i] - '0');
    }
    *at = c;
    return n;
  };
  for (const auto& c : f.comments) {
    std::string_view t = c.text;
    bool line_comment = t.substr(0, 2) == "//";
    // A line comment counts only from column 1, a block comment at any column.
    if (t.substr(2, 5) != "line " || (line_comment && c.pos.col != 1)) continue;
    std::string_view body = line_comment ? t.substr(7) : t.substr(7, t.size() >= 9 ? t.size() - 9 : 0);
    if (!line_comment && body.find('\n') != std::string_view::npos) continue;
    while (!body.empty() && (body.back() == '\r' || body.back() == ' ')) body.remove_suffix(1);
    size_t c1 = 0, c2 = 0;
    int64_t n = digits(body, &c1);
    if (n <= 0) continue;
    int64_t line = n;
    bool with_col = false;
    // For "a.go:10:5" the first call gave n = 5; this one gives m = 10, so the line becomes 10 and
    // the name ends at the earlier colon. For "a.go:10" it gives -1 and n stays the line.
    if (int64_t m = digits(body.substr(0, c1), &c2); m >= 0) {
      if (n == 0 || m == 0) continue;
      line = m, c1 = c2, with_col = true;
    }
    std::string file(body.substr(0, c1));
    if (file.empty()) file = with_col ? prev : "??";
    prev = file;
    // A line comment takes effect at the start of the next line, a block comment right behind its
    // own text.
    Pos at = line_comment ? Pos{c.pos.line + 1, 1} : Pos{c.pos.line, c.pos.col + int32_t(t.size())};
    dirs.push_back({at, file, int32_t(line)});
  }
}

const LineMap::Directive* LineMap::at(int32_t line, int32_t col) const {
  const Directive* found = nullptr;
  for (const auto& d : dirs) {
    // Stopping at the first later directive relies on dirs being in source order.
    if (d.at.line > line || (d.at.line == line && d.at.col > col)) break;
    found = &d;
  }
  return found;
}

Instr& FuncGen::emitp(Op op, int32_t a, int32_t b, int32_t c, const void* p) {
  Instr& in = emit(op, a, b, c);
  in.x.p = p;
  return in;
}

// Jumps hold a distance from their own index: one at 10 aimed at 25 stores 15. The opcode decides
// which operand receives it, so it must be final before patching.
void FuncGen::patch_to(int at, int target) {
  Instr& in = F->code[size_t(at)];
  int32_t rel = target - at;
  switch (in.op) {
    case Op::Jmp: in.a = rel; break;
    case Op::JmpIf: case Op::JmpIfNot: in.b = rel; break;
    case Op::MapIterNext: in.d = rel; break;
    default: in.c = rel; break;  // fused compare-and-branch
  }
}

int32_t FuncGen::alloc(int64_t size, int64_t align) {
  if (align < 1) align = 1;
  if (align > 8) align = 8;
  int64_t off = align_up(top, align);
  if (off + size > kMaxFrame) {
    // The offset saturates so that compilation can go on with int32 offsets, while frame_bytes
    // keeps the true total for check_frame to reject.
    frame_bytes = std::max(frame_bytes, off) + size;  // slots past the limit all count
    off = std::min<int64_t>(off, kMaxFrame);
    top = int32_t(kMaxFrame);
  } else {
    top = int32_t(off + size);
  }
  if (top > max_top) max_top = top;
  return int32_t(off);
}

void FuncGen::check_frame(Node* at) {
  if (frame_bytes == 0 && L.bytes <= kMaxFrame) return;
  // max_top includes the argument area, so that part, capped like the offsets, is subtracted to
  // leave the locals.
  int64_t args = L.bytes, locals = std::max<int64_t>(frame_bytes, max_top) - std::min<int64_t>(args, kMaxFrame);
  std::string where = at ? pos_str(P, at) : P.file;
  throw CompileError{where + ": stack frame too large (>1GB): " + std::to_string(locals >> 20) + " MB locals + " +
                     std::to_string(args >> 20) + " MB args"};
}

int32_t FuncGen::alloc_keep(int64_t size, int64_t align) {
  int32_t off = alloc(size, align);
  // Everything below the new top is kept, including temporaries allocated earlier in the
  // statement.
  floor = top;
  return off;
}

void FuncGen::move(int32_t dst, int32_t src, int64_t size) {
  if (dst == src || size == 0) return;
  switch (size) {
    case 1: emit(Op::Mov1, dst, src); return;
    case 2: emit(Op::Mov2, dst, src); return;
    case 4: emit(Op::Mov4, dst, src); return;
    case 8: emit(Op::Mov8, dst, src); return;
    case 16: emit(Op::Mov16, dst, src); return;
    case 24: emit(Op::Mov24, dst, src); return;
    default: emit(Op::MovN, dst, src, int32_t(size)); return;
  }
}

void FuncGen::zero(int32_t dst, int64_t size) {
  if (size == 8) {
    emit(Op::Const8, dst).x.i = 0;
  } else if (size > 0) {
    emit(Op::Zero, dst, 0, int32_t(size));
  }
}

bool FuncGen::visible(T::Var* v) {
  if (vars.count(v)) return true;
  return outer && outer->visible(v);
}

// A variable of an enclosing function takes the index of its entry in captures as its closure
// slot, and each lookup emits a fresh load. The result then points to scratch_loc, which the next
// such lookup overwrites, so copy it if it is needed longer.
VarLoc* FuncGen::lookup(T::Var* v) {
  auto it = vars.find(v);
  if (it != vars.end()) return &it->second;
  if (!outer || !outer->visible(v)) return nullptr;
  size_t idx = 0;
  while (idx < captures.size() && captures[idx] != v) idx++;
  if (idx == captures.size()) captures.push_back(v);
  int32_t slot = alloc(8);
  emit(Op::LoadCapture, slot, int32_t(idx));
  scratch_loc = VarLoc{slot, true};
  return &scratch_loc;
}

VarLoc FuncGen::declare(T::Var* v) {
  // Closures and pointers may outlive the frame, so variables they reach go to the heap, as do
  // those above kMaxStackVar.
  bool boxed = v->captured || v->addr_taken || v->type->size() > kMaxStackVar;
  VarLoc loc;
  if (boxed) {
    loc = VarLoc{alloc_keep(8), true};
    Instr& in = emit(Op::New, loc.off, 0, P.rtype(v->type)->has_pointers ? 1 : 0);
    in.x.i = std::max<int64_t>(v->type->size(), 1);
  } else {
    loc = VarLoc{alloc_keep(v->type->size(), v->type->align()), false};
  }
  vars[v] = loc;
  return loc;
}

void FuncGen::declare_zero(T::Var* v) {
  VarLoc loc = declare(v);
  // A boxed variable gets no clearing here; its zero value rests on the cell that New provides.
  if (!loc.boxed) zero(loc.off, v->type->size());
}

void FuncGen::body(T::Signature* s, T::Var* recv, FieldList*, FieldList*, BlockStmt* b, bool value_recv_ptr_entry) {
  sig = s;
  L = sig_layout(s, recv ? recv->type : nullptr);
  if (value_recv_ptr_entry) {
    // entry 0: the receiver slot holds a pointer to the receiver; copy the value in
    auto* named = recv->type->as<T::Named>();
    // The instruction keeps a pointer to this text; literal_bytes is a deque, so appending more
    // texts does not move it.
    const std::string& text = P.literal_bytes.emplace_back("value method " + F->name + " called using nil *" +
                                                           (named ? named->obj->name : recv->type->str()) + " pointer");
    emit(Op::LoadRecv, L.recv_off, L.recv_off, int32_t(recv->type->size())).x.p = &text;
    // Ordinary calls start past LoadRecv, while the function made by ptr_entry_of enters at 0 and
    // runs it.
    F->entry = 1;
  }
  top = max_top = L.args_end;
  floor = top;
  prologue(recv);
  block(b->list);
  set_line(nullptr);
  // After a final return without deferred calls the epilogue is never reached: no code of the
  // closing brace's line (runtime.FuncForPC's line table shows only the body's lines).
  bool ends_in_return = !b->list.empty() && b->list.back()->as<ReturnStmt>();
  if (b->rbrace.line && !(ends_in_return && !F->has_defer)) set_pos(b->rbrace);
  epilogue();
}

void FuncGen::prologue(T::Var* recv) {
  auto bind = [&](T::Var* v, int32_t off) {
    if (!v || v->name.empty() || v->name == "_") return;
    if (v->captured || v->addr_taken) {
      int32_t cell = alloc_keep(8);
      Instr& in = emit(Op::New, cell, 0, P.rtype(v->type)->has_pointers ? 1 : 0);
      in.x.i = std::max<int64_t>(v->type->size(), 1);
      // The caller wrote the argument into the frame, so its value is copied to the cell before
      // the body uses it.
      if (v->type->size()) emit(Op::Store, cell, off, int32_t(v->type->size())).x.i = 0;
      vars[v] = VarLoc{cell, true};
    } else {
      vars[v] = VarLoc{off, false};
    }
  };
  if (recv) bind(recv, L.recv_off);
  for (size_t i = 0; i < sig->params->vars.size(); i++) bind(sig->params->vars[i], L.params_off + L.param_offs[i]);
  // Results start at their zero values: named results are variables, and a recovered panic
  // returns the results as they are. Unnamed results of a function without defer are always
  // written by its return statements, so their clearing is decided at the end (epilogue).
  bool named = false;
  for (auto* v : sig->results->vars) named = named || (!v->name.empty() && v->name != "_");
  if (L.results_size) {
    if (named) {
      zero(0, L.results_size);
    } else {
      // Whether the body defers is known only after it is compiled. Reserving one instruction lets
      // epilogue fill it in without shifting any index that jumps depend on.
      results_zero_at = pc();
      emit(Op::Nop);
    }
  }
  for (size_t i = 0; i < sig->results->vars.size(); i++) {
    T::Var* v = sig->results->vars[i];
    // One entry per result, in signature order, because epilogue pairs result_locs with
    // sig->results by index.
    result_locs.push_back(VarLoc{L.res_offs[i], false});
    if (!v->name.empty() && v->name != "_") {
      if (v->captured || v->addr_taken) {
        int32_t cell = alloc_keep(8);
        Instr& in = emit(Op::New, cell, 0, P.rtype(v->type)->has_pointers ? 1 : 0);
        in.x.i = std::max<int64_t>(v->type->size(), 1);
        vars[v] = VarLoc{cell, true};
        result_locs.back() = VarLoc{cell, true};
      } else {
        vars[v] = VarLoc{L.res_offs[i], false};
      }
    }
  }
}

void FuncGen::epilogue() {
  if (results_zero_at >= 0 && F->has_defer) {
    Instr& in = F->code[size_t(results_zero_at)];
    if (L.results_size == 8) {
      in.op = Op::Const8;
      in.a = 0;
      in.x.i = 0;
    } else {
      in.op = Op::Zero;
      in.a = 0;
      in.c = L.results_size;
    }
  } else if (results_zero_at >= 0 && results_zero_at == F->entry) {
    // Possible only when the placeholder is the first instruction run; after a boxed parameter's
    // New it stays as a Nop.
    F->entry++;  // step over the unused placeholder
  }
  int ep = pc();
  bool boxed = false;
  for (auto& r : result_locs) boxed = boxed || r.boxed;
  // Without defers or boxed results each return becomes a Ret in place; otherwise it must jump
  // here so that the steps below run.
  for (int j : returns) {
    if (!F->has_defer && !boxed)
      F->code[size_t(j)].op = Op::Ret;  // the epilogue would only return
    else
      patch_to(j, ep);
  }
  if (F->has_defer) {
    F->epilogue = pc();
    emit(Op::RunDefers);
    // The distance -1 leads back to RunDefers, so it runs again after each deferred call.
    emit(Op::Jmp, -1);  // a deferred call returns here
  } else {
    F->epilogue = pc();
  }
  // Boxed results are copied to the result area after the deferred calls, so that changes those
  // make to named results reach the caller.
  for (size_t i = 0; i < result_locs.size(); i++) {
    if (result_locs[i].boxed) {
      T::Type* t = sig->results->vars[i]->type;
      emit(Op::Load, L.res_offs[i], result_locs[i].off, int32_t(t->size())).x.i = 0;
    }
  }
  emit(Op::Ret);
  // Gotos wait until now because a forward label has no pc until its statement is compiled.
  for (auto& [at, ls] : gotos) {
    auto it = label_pc.find(ls);
    if (it != label_pc.end()) patch_to(at, it->second);
  }
  // The size is rounded up to 16, so 40 bytes become 48, and never drops below what the argument
  // layout had set.
  F->frame_size = std::max(F->frame_size, int32_t(align_up(max_top, 16)));
  F->finish();
}

void FuncGen::begin_plain() {
  top = max_top = 0;
  floor = 0;
}

void FuncGen::end_plain() {
  // There is no node to point at, so an oversized frame is reported with the file name alone.
  check_frame(nullptr);
  emit(Op::Ret);
  F->frame_size = std::max(F->frame_size, int32_t(align_up(max_top, 16)));
  F->finish();
}

void FuncGen::unsupported(Node* n, const std::string& what) {
  throw CompileError{pos_str(P, n) + ": " + what + " is not supported yet"};
}

}  // namespace zerl::compile
