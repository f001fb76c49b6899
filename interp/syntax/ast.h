// The Go abstract syntax tree.
//
// Nodes are owned by an Arena (one per parsed file or script text) and refer to each other by
// raw pointers. Every node has a kind tag for switch dispatch and a position. Expression nodes
// carry slots that the type checker fills (type, constant value, mode, object, selection); the
// parser leaves them empty.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "interp/syntax/token.h"

namespace zerl::types {
class Type;
class Object;
struct Constant;
struct Selection;
class Scope;
}  // namespace zerl::types

namespace zerl::syntax {

enum class NodeKind : uint8_t {
  // expressions
  BadExpr,
  Ident,
  Ellipsis,
  BasicLit,
  FuncLit,
  CompositeLit,
  ParenExpr,
  SelectorExpr,
  IndexExpr,  // x[i] and the instantiation x[T1, T2]
  SliceExpr,
  TypeAssertExpr,
  CallExpr,
  StarExpr,
  UnaryExpr,
  BinaryExpr,
  KeyValueExpr,
  // type expressions
  ArrayType,  // [N]T, [...]T and []T (len == nullptr)
  StructType,
  FuncType,
  InterfaceType,
  MapType,
  ChanType,

  // statements
  BadStmt,
  DeclStmt,
  EmptyStmt,
  LabeledStmt,
  ExprStmt,
  SendStmt,
  IncDecStmt,
  AssignStmt,
  GoStmt,
  DeferStmt,
  ReturnStmt,
  BranchStmt,
  BlockStmt,
  IfStmt,
  CaseClause,
  SwitchStmt,
  TypeSwitchStmt,
  CommClause,
  SelectStmt,
  ForStmt,
  RangeStmt,

  // declarations and specs
  BadDecl,
  GenDecl,
  FuncDecl,
  ImportSpec,
  ValueSpec,
  TypeSpec,

  // others
  Field,
  FieldList,
  File,
};

struct Node {
  NodeKind kind;
  Pos pos;  // the position of the node's first token (the operator of a binary expression)
  explicit Node(NodeKind k, Pos p) : kind(k), pos(p) {}
  virtual ~Node() = default;
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  template <class T>
  T* as() {
    return kind == T::Kind ? static_cast<T*>(this) : nullptr;
  }
  template <class T>
  const T* as() const {
    return kind == T::Kind ? static_cast<const T*>(this) : nullptr;
  }
  template <class T>
  bool is() const {
    return kind == T::Kind;
  }
};

// How an expression may be used, as the type checker decides it.
enum class ExprMode : uint8_t {
  Invalid,   // not yet checked, or erroneous
  NoValue,   // a call without results
  Builtin,   // a built-in function name (only callable)
  TypeExpr,  // the expression denotes a type
  Constant,  // a constant: cval is set
  Variable,  // an addressable value
  MapIndex,  // m[k]: assignable, not addressable, comma-ok possible
  Value,     // any other value
  CommaOk,   // a value that may be used in a comma-ok assignment (x.(T), <-ch)
};

struct Expr : Node {
  using Node::Node;
  // Filled by the type checker.
  types::Type* type = nullptr;            // the type of the expression (untyped types for untyped constants)
  const types::Constant* cval = nullptr;  // the constant value when mode == Constant
  ExprMode mode = ExprMode::Invalid;
};

struct Stmt : Node {
  using Node::Node;
};

struct Decl : Node {
  using Node::Node;
};

struct Spec : Node {
  using Node::Node;
};

struct BlockStmt;
struct FuncType;
struct FieldList;
struct BasicLit;

// ---- expressions ----

struct BadExpr : Expr {
  static constexpr NodeKind Kind = NodeKind::BadExpr;
  explicit BadExpr(Pos p) : Expr(Kind, p) {}
};

struct Ident : Expr {
  static constexpr NodeKind Kind = NodeKind::Ident;
  std::string name;
  types::Object* obj = nullptr;  // filled by the checker: the object declared or used
  Ident(Pos p, std::string n) : Expr(Kind, p), name(std::move(n)) {}
  bool is_blank() const { return name == "_"; }
};

// "...T" in a parameter list, or "..." as the length of an array literal type.
struct Ellipsis : Expr {
  static constexpr NodeKind Kind = NodeKind::Ellipsis;
  Expr* elt = nullptr;  // may be null
  explicit Ellipsis(Pos p) : Expr(Kind, p) {}
};

struct BasicLit : Expr {
  static constexpr NodeKind Kind = NodeKind::BasicLit;
  Tok lit_kind;       // Int, Float, Imag, Char or String
  std::string value;  // the literal's source text, e.g. "0x1p-2", "'a'", "`raw`"
  bool bad = false;   // malformed (the parser has reported it)
  BasicLit(Pos p, Tok k, std::string v) : Expr(Kind, p), lit_kind(k), value(std::move(v)) {}
};

struct FuncLit : Expr {
  static constexpr NodeKind Kind = NodeKind::FuncLit;
  FuncType* ftype = nullptr;
  BlockStmt* body = nullptr;
  explicit FuncLit(Pos p) : Expr(Kind, p) {}
};

struct CompositeLit : Expr {
  static constexpr NodeKind Kind = NodeKind::CompositeLit;
  Expr* ltype = nullptr;  // null when elided inside an outer literal
  std::vector<Expr*> elts;
  Pos lbrace, rbrace;
  explicit CompositeLit(Pos p) : Expr(Kind, p) {}
};

struct ParenExpr : Expr {
  static constexpr NodeKind Kind = NodeKind::ParenExpr;
  Expr* x = nullptr;
  Pos rparen;
  explicit ParenExpr(Pos p) : Expr(Kind, p) {}
};

struct SelectorExpr : Expr {
  static constexpr NodeKind Kind = NodeKind::SelectorExpr;
  Expr* x = nullptr;
  Ident* sel = nullptr;
  types::Selection* selection = nullptr;  // filled by the checker (null for a qualified pkg.Name)
  explicit SelectorExpr(Pos p) : Expr(Kind, p) {}
};

// x[i], or the instantiation x[T1, T2, ...] (several indices).
struct IndexExpr : Expr {
  static constexpr NodeKind Kind = NodeKind::IndexExpr;
  Expr* x = nullptr;
  std::vector<Expr*> indices;
  Pos lbrack, rbrack;
  explicit IndexExpr(Pos p) : Expr(Kind, p) {}
};

struct SliceExpr : Expr {
  static constexpr NodeKind Kind = NodeKind::SliceExpr;
  Expr* x = nullptr;
  Expr* low = nullptr;
  Expr* high = nullptr;
  Expr* max = nullptr;
  bool slice3 = false;
  Pos lbrack, rbrack;
  explicit SliceExpr(Pos p) : Expr(Kind, p) {}
};

// x.(T); atype == nullptr for x.(type) in a type switch.
struct TypeAssertExpr : Expr {
  static constexpr NodeKind Kind = NodeKind::TypeAssertExpr;
  Expr* x = nullptr;
  Expr* atype = nullptr;
  Pos lparen, rparen;
  explicit TypeAssertExpr(Pos p) : Expr(Kind, p) {}
};

struct CallExpr : Expr {
  static constexpr NodeKind Kind = NodeKind::CallExpr;
  Expr* fun = nullptr;
  std::vector<Expr*> args;
  Pos lparen, rparen;
  Pos ellipsis;  // position of "..." after the last argument, invalid when absent
  bool has_dots() const { return ellipsis.valid(); }
  explicit CallExpr(Pos p) : Expr(Kind, p) {}
};

// *x: a pointer type or an indirection.
struct StarExpr : Expr {
  static constexpr NodeKind Kind = NodeKind::StarExpr;
  Expr* x = nullptr;
  explicit StarExpr(Pos p) : Expr(Kind, p) {}
};

// op x for + - ! ^ * & <- and ~ (in constraints).
struct UnaryExpr : Expr {
  static constexpr NodeKind Kind = NodeKind::UnaryExpr;
  Tok op;
  Expr* x = nullptr;
  UnaryExpr(Pos p, Tok o) : Expr(Kind, p), op(o) {}
};

struct BinaryExpr : Expr {
  static constexpr NodeKind Kind = NodeKind::BinaryExpr;
  Tok op;
  Expr* x = nullptr;
  Expr* y = nullptr;
  BinaryExpr(Pos p, Tok o) : Expr(Kind, p), op(o) {}  // p is the operator's position
};

struct KeyValueExpr : Expr {
  static constexpr NodeKind Kind = NodeKind::KeyValueExpr;
  Expr* key = nullptr;
  Expr* value = nullptr;
  explicit KeyValueExpr(Pos p) : Expr(Kind, p) {}  // p is the colon's position
};

// ---- type expressions ----

struct ArrayType : Expr {
  static constexpr NodeKind Kind = NodeKind::ArrayType;
  Expr* len = nullptr;  // null for a slice type; an Ellipsis for [...]T
  Expr* elt = nullptr;
  explicit ArrayType(Pos p) : Expr(Kind, p) {}
};

struct StructType : Expr {
  static constexpr NodeKind Kind = NodeKind::StructType;
  FieldList* fields = nullptr;
  explicit StructType(Pos p) : Expr(Kind, p) {}
};

struct FuncType : Expr {
  static constexpr NodeKind Kind = NodeKind::FuncType;
  FieldList* type_params = nullptr;  // may be null
  FieldList* params = nullptr;       // never null
  FieldList* results = nullptr;      // may be null
  explicit FuncType(Pos p) : Expr(Kind, p) {}
};

// Methods are Fields with one name and a FuncType; embedded elements (interfaces, type terms
// such as ~int | string) are Fields without names.
struct InterfaceType : Expr {
  static constexpr NodeKind Kind = NodeKind::InterfaceType;
  FieldList* methods = nullptr;
  explicit InterfaceType(Pos p) : Expr(Kind, p) {}
};

struct MapType : Expr {
  static constexpr NodeKind Kind = NodeKind::MapType;
  Expr* key = nullptr;
  Expr* value = nullptr;
  explicit MapType(Pos p) : Expr(Kind, p) {}
};

enum class ChanDir : uint8_t { Both, Send, Recv };

struct ChanType : Expr {
  static constexpr NodeKind Kind = NodeKind::ChanType;
  ChanDir dir = ChanDir::Both;
  Expr* value = nullptr;
  explicit ChanType(Pos p) : Expr(Kind, p) {}
};

// ---- fields ----

struct Field : Node {
  static constexpr NodeKind Kind = NodeKind::Field;
  std::vector<Ident*> names;  // empty for anonymous parameters and embedded fields
  Expr* ftype = nullptr;
  BasicLit* tag = nullptr;  // struct field tag, may be null
  explicit Field(Pos p) : Node(Kind, p) {}
};

struct FieldList : Node {
  static constexpr NodeKind Kind = NodeKind::FieldList;
  std::vector<Field*> list;
  Pos closing;
  explicit FieldList(Pos p) : Node(Kind, p) {}
  // Number of declared entities: names, or one per anonymous field.
  size_t num_fields() const {
    size_t n = 0;
    for (auto* f : list) n += f->names.empty() ? 1 : f->names.size();
    return n;
  }
};

// ---- statements ----

struct BadStmt : Stmt {
  static constexpr NodeKind Kind = NodeKind::BadStmt;
  explicit BadStmt(Pos p) : Stmt(Kind, p) {}
};

struct GenDecl;

struct DeclStmt : Stmt {
  static constexpr NodeKind Kind = NodeKind::DeclStmt;
  GenDecl* decl = nullptr;  // const, type or var
  explicit DeclStmt(Pos p) : Stmt(Kind, p) {}
};

struct EmptyStmt : Stmt {
  static constexpr NodeKind Kind = NodeKind::EmptyStmt;
  bool implicit = false;  // an inserted semicolon
  explicit EmptyStmt(Pos p) : Stmt(Kind, p) {}
};

struct LabeledStmt : Stmt {
  static constexpr NodeKind Kind = NodeKind::LabeledStmt;
  Ident* label = nullptr;
  Stmt* stmt = nullptr;
  explicit LabeledStmt(Pos p) : Stmt(Kind, p) {}
};

struct ExprStmt : Stmt {
  static constexpr NodeKind Kind = NodeKind::ExprStmt;
  Expr* x = nullptr;
  explicit ExprStmt(Pos p) : Stmt(Kind, p) {}
};

struct SendStmt : Stmt {
  static constexpr NodeKind Kind = NodeKind::SendStmt;
  Expr* chan = nullptr;
  Expr* value = nullptr;
  Pos arrow;
  explicit SendStmt(Pos p) : Stmt(Kind, p) {}
};

struct IncDecStmt : Stmt {
  static constexpr NodeKind Kind = NodeKind::IncDecStmt;
  Expr* x = nullptr;
  Tok tok;  // Inc or Dec
  Pos tok_pos;
  IncDecStmt(Pos p, Tok t) : Stmt(Kind, p), tok(t) {}
};

struct AssignStmt : Stmt {
  static constexpr NodeKind Kind = NodeKind::AssignStmt;
  std::vector<Expr*> lhs;
  Tok tok;  // Assign, Define, or an assignment operator (AddAssign ...)
  Pos tok_pos;
  std::vector<Expr*> rhs;
  AssignStmt(Pos p, Tok t) : Stmt(Kind, p), tok(t) {}
};

struct GoStmt : Stmt {
  static constexpr NodeKind Kind = NodeKind::GoStmt;
  CallExpr* call = nullptr;
  explicit GoStmt(Pos p) : Stmt(Kind, p) {}
};

struct DeferStmt : Stmt {
  static constexpr NodeKind Kind = NodeKind::DeferStmt;
  CallExpr* call = nullptr;
  explicit DeferStmt(Pos p) : Stmt(Kind, p) {}
};

struct ReturnStmt : Stmt {
  static constexpr NodeKind Kind = NodeKind::ReturnStmt;
  std::vector<Expr*> results;
  explicit ReturnStmt(Pos p) : Stmt(Kind, p) {}
};

// break, continue, goto, fallthrough.
struct BranchStmt : Stmt {
  static constexpr NodeKind Kind = NodeKind::BranchStmt;
  Tok tok;
  Ident* label = nullptr;  // may be null
  Stmt* target = nullptr;  // filled by the checker: the statement that break/continue/goto refers to
  BranchStmt(Pos p, Tok t) : Stmt(Kind, p), tok(t) {}
};

struct BlockStmt : Stmt {
  static constexpr NodeKind Kind = NodeKind::BlockStmt;
  std::vector<Stmt*> list;
  Pos rbrace;
  explicit BlockStmt(Pos p) : Stmt(Kind, p) {}
};

struct IfStmt : Stmt {
  static constexpr NodeKind Kind = NodeKind::IfStmt;
  Stmt* init = nullptr;
  Expr* cond = nullptr;
  BlockStmt* body = nullptr;
  Stmt* els = nullptr;  // an IfStmt or a BlockStmt, or null
  explicit IfStmt(Pos p) : Stmt(Kind, p) {}
};

// A case of an expression or type switch; list is empty for default.
struct CaseClause : Stmt {
  static constexpr NodeKind Kind = NodeKind::CaseClause;
  std::vector<Expr*> list;
  std::vector<Stmt*> body;
  bool is_default = false;
  Pos colon;
  types::Object* implicit = nullptr;  // filled by the checker: the clause's variable in `switch v := x.(type)`
  explicit CaseClause(Pos p) : Stmt(Kind, p) {}
};

struct SwitchStmt : Stmt {
  static constexpr NodeKind Kind = NodeKind::SwitchStmt;
  Stmt* init = nullptr;
  Expr* tag = nullptr;  // may be null
  BlockStmt* body = nullptr;  // of CaseClauses
  explicit SwitchStmt(Pos p) : Stmt(Kind, p) {}
};

struct TypeSwitchStmt : Stmt {
  static constexpr NodeKind Kind = NodeKind::TypeSwitchStmt;
  Stmt* init = nullptr;
  Stmt* assign = nullptr;  // an ExprStmt `x.(type)` or an AssignStmt `v := x.(type)`
  BlockStmt* body = nullptr;  // of CaseClauses
  explicit TypeSwitchStmt(Pos p) : Stmt(Kind, p) {}
};

// A case of a select; comm is null for default, else a SendStmt, an ExprStmt `<-c` or an
// AssignStmt `v, ok = <-c` / `v := <-c`.
struct CommClause : Stmt {
  static constexpr NodeKind Kind = NodeKind::CommClause;
  Stmt* comm = nullptr;
  std::vector<Stmt*> body;
  Pos colon;
  explicit CommClause(Pos p) : Stmt(Kind, p) {}
};

struct SelectStmt : Stmt {
  static constexpr NodeKind Kind = NodeKind::SelectStmt;
  BlockStmt* body = nullptr;  // of CommClauses
  explicit SelectStmt(Pos p) : Stmt(Kind, p) {}
};

struct ForStmt : Stmt {
  static constexpr NodeKind Kind = NodeKind::ForStmt;
  Stmt* init = nullptr;
  Expr* cond = nullptr;
  Stmt* post = nullptr;
  BlockStmt* body = nullptr;
  explicit ForStmt(Pos p) : Stmt(Kind, p) {}
};

struct RangeStmt : Stmt {
  static constexpr NodeKind Kind = NodeKind::RangeStmt;
  Expr* key = nullptr;    // may be null
  Expr* value = nullptr;  // may be null
  Tok tok = Tok::Illegal;  // Define, Assign, or Illegal when there is no key
  Pos tok_pos;
  Expr* x = nullptr;
  BlockStmt* body = nullptr;
  explicit RangeStmt(Pos p) : Stmt(Kind, p) {}
};

// ---- declarations ----

struct BadDecl : Decl {
  static constexpr NodeKind Kind = NodeKind::BadDecl;
  explicit BadDecl(Pos p) : Decl(Kind, p) {}
};

struct ImportSpec : Spec {
  static constexpr NodeKind Kind = NodeKind::ImportSpec;
  Ident* name = nullptr;  // null, ".", "_" or a local name
  BasicLit* path = nullptr;
  explicit ImportSpec(Pos p) : Spec(Kind, p) {}
};

struct ValueSpec : Spec {
  static constexpr NodeKind Kind = NodeKind::ValueSpec;
  std::vector<Ident*> names;
  Expr* vtype = nullptr;  // may be null
  std::vector<Expr*> values;
  int iota = 0;  // index of the spec within its const declaration
  // For a const spec without type and values: the spec whose type and values it repeats.
  ValueSpec* implicit_from = nullptr;
  explicit ValueSpec(Pos p) : Spec(Kind, p) {}
};

struct TypeSpec : Spec {
  static constexpr NodeKind Kind = NodeKind::TypeSpec;
  Ident* name = nullptr;
  FieldList* type_params = nullptr;  // may be null
  Pos assign;                        // valid for an alias declaration (type A = B)
  Expr* ttype = nullptr;
  bool is_alias() const { return assign.valid(); }
  explicit TypeSpec(Pos p) : Spec(Kind, p) {}
};

struct GenDecl : Decl {
  static constexpr NodeKind Kind = NodeKind::GenDecl;
  Tok tok;  // Import, Const, Type or Var
  Pos lparen, rparen;  // valid when parenthesised
  std::vector<Spec*> specs;
  GenDecl(Pos p, Tok t) : Decl(Kind, p), tok(t) {}
};

struct FuncDecl : Decl {
  static constexpr NodeKind Kind = NodeKind::FuncDecl;
  FieldList* recv = nullptr;  // null for functions
  Ident* name = nullptr;
  FuncType* ftype = nullptr;
  BlockStmt* body = nullptr;  // null for a declaration without body
  explicit FuncDecl(Pos p) : Decl(Kind, p) {}
};

// ---- files ----

struct Comment {
  Pos pos;
  std::string text;  // with its // or /* */ markers
};

// A whole Go file, or script text (no package clause) whose top level mixes imports,
// declarations and statements.
struct File : Node {
  static constexpr NodeKind Kind = NodeKind::File;
  std::string filename;
  Ident* package_name = nullptr;  // null for script text
  std::vector<ImportSpec*> imports;  // all import specs, in order
  // Whole file: GenDecls and FuncDecls. Script text: Decls and Stmts in source order
  // (a top-level GenDecl is a Decl, not wrapped in a DeclStmt).
  std::vector<Node*> decls;
  std::vector<Comment> comments;
  bool is_script() const { return package_name == nullptr; }
  explicit File(Pos p) : Node(Kind, p) {}
};

// Owns the nodes of one parse. Nodes are placed in large blocks and destroyed with the arena.
class Arena {
 public:
  Arena() = default;
  Arena(const Arena&) = delete;
  Arena& operator=(const Arena&) = delete;
  ~Arena() {
    for (auto it = nodes_.rbegin(); it != nodes_.rend(); ++it) (*it)->~Node();
  }

  template <class T, class... A>
  T* make(A&&... args) {
    static_assert(std::is_base_of_v<Node, T>);
    T* raw = new (alloc(sizeof(T), alignof(T))) T(std::forward<A>(args)...);
    nodes_.push_back(raw);
    return raw;
  }
  size_t size() const { return nodes_.size(); }

 private:
  void* alloc(size_t n, size_t align) {
    auto p = (reinterpret_cast<uintptr_t>(cur_) + align - 1) & ~(uintptr_t(align) - 1);
    if (cur_ == nullptr || p + n > reinterpret_cast<uintptr_t>(end_)) {
      size_t size = n > kBlockSize / 4 ? n + align : kBlockSize;
      blocks_.push_back(std::make_unique<char[]>(size));
      cur_ = blocks_.back().get();
      end_ = cur_ + size;
      p = (reinterpret_cast<uintptr_t>(cur_) + align - 1) & ~(uintptr_t(align) - 1);
    }
    cur_ = reinterpret_cast<char*>(p + n);
    return reinterpret_cast<void*>(p);
  }

  static constexpr size_t kBlockSize = 64 * 1024;
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* cur_ = nullptr;
  char* end_ = nullptr;
  std::vector<Node*> nodes_;
};

}  // namespace zerl::syntax
