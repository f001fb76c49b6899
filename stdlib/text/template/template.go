// Package template implements data-driven templates for generating textual output.
package template

import (
	"bytes"
	"errors"
	"fmt"
	"io"
	"io/fs"
	"os"
	"path"
	"path/filepath"
	"reflect"
	"sort"
	"strconv"
	"strings"
	"unicode"
	"unicode/utf8"
)

// ---- lexer ----

type itemType int

const (
	itemError itemType = iota
	itemEOF
	itemText
	itemLeft
	itemRight
	itemSpace
	itemIdent
	itemField
	itemVar
	itemDot
	itemString
	itemRawString
	itemChar
	itemNumber
	itemBool
	itemNil
	itemPipe
	itemLParen
	itemRParen
	itemDeclare
	itemAssign
	itemComma
	itemComment
	itemPunct
)

type item struct {
	typ  itemType
	pos  int
	val  string
	line int
}

type lexer struct {
	name       string
	input      string
	left       string
	right      string
	pos        int
	start      int
	items      []item
	inAction   bool
	parenDepth int
	line       int
}

func (l *lexer) emit(t itemType) {
	l.items = append(l.items, item{t, l.start, l.input[l.start:l.pos], l.line})
	l.line += strings.Count(l.input[l.start:l.pos], "\n")
	l.start = l.pos
}

func (l *lexer) errorf(format string, args ...any) {
	l.items = append(l.items, item{itemError, l.start, fmt.Sprintf(format, args...), l.line})
	l.items = append(l.items, item{itemEOF, l.pos, "", l.line})
}

func lex(name, input, left, right string) []item {
	if left == "" {
		left = "{{"
	}
	if right == "" {
		right = "}}"
	}
	l := &lexer{name: name, input: input, left: left, right: right, line: 1}
	l.run()
	return l.items
}

const trimMarker = "- "

func isSpaceByte(c byte) bool { return c == ' ' || c == '\t' || c == '\r' || c == '\n' }

func (l *lexer) run() {
	for {
		// text up to the next left delimiter
		i := strings.Index(l.input[l.pos:], l.left)
		if i < 0 {
			l.pos = len(l.input)
			if l.pos > l.start {
				l.emit(itemText)
			}
			l.emit(itemEOF)
			return
		}
		l.pos += i
		trimLeft := strings.HasPrefix(l.input[l.pos+len(l.left):], "-") && len(l.input) > l.pos+len(l.left)+1 && isSpaceByte(l.input[l.pos+len(l.left)+1])
		end := l.pos
		if trimLeft {
			end = len(strings.TrimRight(l.input[l.start:l.pos], " \t\r\n")) + l.start
		}
		if end > l.start {
			save := l.pos
			l.pos = end
			l.emit(itemText)
			l.pos = save
		}
		l.line += strings.Count(l.input[l.start:l.pos], "\n")
		l.start = l.pos
		l.pos += len(l.left)
		if trimLeft {
			l.pos += 2
		}
		// comment
		rest := l.input[l.pos:]
		j := 0
		for j < len(rest) && isSpaceByte(rest[j]) && trimLeft {
			j++
		}
		if strings.HasPrefix(rest[j:], "/*") {
			k := strings.Index(rest[j+2:], "*/")
			if k < 0 {
				l.errorf("unclosed comment")
				return
			}
			p := l.pos + j + 2 + k + 2
			trimRight := false
			after := l.input[p:]
			if strings.HasPrefix(after, " -"+l.right) {
				trimRight = true
				p += 2
			} else if !strings.HasPrefix(after, l.right) {
				l.errorf("comment ends before closing delimiter")
				return
			}
			p += len(l.right)
			l.line += strings.Count(l.input[l.start:p], "\n")
			l.pos = p
			l.start = p
			if trimRight {
				n := len(l.input[p:]) - len(strings.TrimLeft(l.input[p:], " \t\r\n"))
				l.line += strings.Count(l.input[p:p+n], "\n")
				l.pos += n
				l.start = l.pos
			}
			continue
		}
		l.items = append(l.items, item{itemLeft, l.start, l.left, l.line})
		l.start = l.pos
		if !l.lexInside() {
			return
		}
	}
}

// lexInside scans an action up to and including the right delimiter.
func (l *lexer) lexInside() bool {
	l.parenDepth = 0
	for {
		rest := l.input[l.pos:]
		if strings.HasPrefix(rest, " -"+l.right) || strings.HasPrefix(rest, "\t-"+l.right) || strings.HasPrefix(rest, "\n-"+l.right) || strings.HasPrefix(rest, "\r-"+l.right) {
			if l.parenDepth > 0 {
				l.errorf("unclosed left paren")
				return false
			}
			l.pos += 2
			l.start = l.pos
			l.pos += len(l.right)
			l.emit(itemRight)
			n := len(l.input[l.pos:]) - len(strings.TrimLeft(l.input[l.pos:], " \t\r\n"))
			l.line += strings.Count(l.input[l.pos:l.pos+n], "\n")
			l.pos += n
			l.start = l.pos
			return true
		}
		if strings.HasPrefix(rest, l.right) {
			if l.parenDepth > 0 {
				l.errorf("unclosed left paren")
				return false
			}
			l.pos += len(l.right)
			l.emit(itemRight)
			return true
		}
		if len(rest) == 0 {
			l.errorf("unclosed action")
			return false
		}
		c := rest[0]
		switch {
		case isSpaceByte(c):
			for l.pos < len(l.input) && isSpaceByte(l.input[l.pos]) && !strings.HasPrefix(l.input[l.pos:], l.right) {
				if strings.HasPrefix(l.input[l.pos+1:], "-"+l.right) {
					break
				}
				l.pos++
			}
			if l.pos == l.start {
				l.pos++
			}
			l.emit(itemSpace)
		case c == '=':
			l.pos++
			l.emit(itemAssign)
		case c == ':':
			if strings.HasPrefix(rest, ":=") {
				l.pos += 2
				l.emit(itemDeclare)
			} else {
				l.errorf("expected :=")
				return false
			}
		case c == '|':
			l.pos++
			l.emit(itemPipe)
		case c == ',':
			l.pos++
			l.emit(itemComma)
		case c == '(':
			l.pos++
			l.parenDepth++
			l.emit(itemLParen)
		case c == ')':
			l.pos++
			l.parenDepth--
			l.emit(itemRParen)
		case c == '"':
			l.pos++
			for {
				if l.pos >= len(l.input) || l.input[l.pos] == '\n' {
					l.errorf("unterminated quoted string")
					return false
				}
				ch := l.input[l.pos]
				l.pos++
				if ch == '\\' && l.pos < len(l.input) {
					l.pos++
				} else if ch == '"' {
					break
				}
			}
			l.emit(itemString)
		case c == '`':
			k := strings.IndexByte(rest[1:], '`')
			if k < 0 {
				l.errorf("unterminated raw quoted string")
				return false
			}
			l.pos += k + 2
			l.emit(itemRawString)
		case c == '\'':
			l.pos++
			for {
				if l.pos >= len(l.input) || l.input[l.pos] == '\n' {
					l.errorf("unterminated character constant")
					return false
				}
				ch := l.input[l.pos]
				l.pos++
				if ch == '\\' && l.pos < len(l.input) {
					l.pos++
				} else if ch == '\'' {
					break
				}
			}
			l.emit(itemChar)
		case c == '$':
			l.pos++
			l.scanWord()
			if !l.atTerminator() {
				return false
			}
			l.emit(itemVar)
		case c == '.':
			if len(rest) > 1 && rest[1] >= '0' && rest[1] <= '9' {
				if !l.scanNumber() {
					return false
				}
				l.emit(itemNumber)
				break
			}
			l.pos++
			if l.scanWord() {
				if !l.atTerminator() {
					return false
				}
				l.emit(itemField)
			} else {
				l.emit(itemDot)
			}
		case c == '+' || c == '-' || (c >= '0' && c <= '9'):
			if !l.scanNumber() {
				return false
			}
			l.emit(itemNumber)
		case c == '_' || c >= utf8.RuneSelf || unicode.IsLetter(rune(c)):
			l.scanWord()
			if !l.atTerminator() {
				return false
			}
			w := l.input[l.start:l.pos]
			switch w {
			case "true", "false":
				l.emit(itemBool)
			case "nil":
				l.emit(itemNil)
			default:
				l.emit(itemIdent)
			}
		case c < utf8.RuneSelf && unicode.IsPrint(rune(c)):
			l.pos++
			l.emit(itemPunct)
		default:
			r, _ := utf8.DecodeRuneInString(rest)
			l.errorf("unrecognized character in action: %#U", r)
			return false
		}
	}
}

func (l *lexer) scanWord() bool {
	s := l.pos
	for l.pos < len(l.input) {
		r, w := utf8.DecodeRuneInString(l.input[l.pos:])
		if r != '_' && !unicode.IsLetter(r) && !unicode.IsDigit(r) {
			break
		}
		l.pos += w
	}
	return l.pos > s
}

// atTerminator reports whether a word may end here; if not it emits the error.
func (l *lexer) atTerminator() bool {
	if l.pos >= len(l.input) {
		return true
	}
	rest := l.input[l.pos:]
	if isSpaceByte(rest[0]) || strings.ContainsRune(".,|:()", rune(rest[0])) || strings.HasPrefix(rest, l.right) {
		return true
	}
	r, _ := utf8.DecodeRuneInString(rest)
	l.errorf("bad character %#U", r)
	return false
}

// scanNumber scans a number literal; a malformed one is an error.
func (l *lexer) scanNumber() bool {
	l.scanNumberText()
	text := l.input[l.start:l.pos]
	if l.pos < len(l.input) && (l.input[l.pos] == '+' || l.input[l.pos] == '-') {
		l.pos++
		l.scanNumberText()
		text = l.input[l.start:l.pos]
		l.errorf("bad number syntax: %q", text)
		return false
	}
	if _, err := strconv.ParseInt(text, 0, 64); err == nil {
		return true
	}
	if _, err := strconv.ParseUint(text, 0, 64); err == nil {
		return true
	}
	if _, err := strconv.ParseFloat(text, 64); err == nil || errors.Is(err, strconv.ErrRange) {
		return true
	}
	l.errorf("bad number syntax: %q", text)
	return false
}

func (l *lexer) scanNumberText() {
	if l.input[l.pos] == '+' || l.input[l.pos] == '-' {
		l.pos++
	}
	for l.pos < len(l.input) {
		c := l.input[l.pos]
		if c >= '0' && c <= '9' || c >= 'a' && c <= 'z' || c >= 'A' && c <= 'Z' || c == '.' || c == '_' {
			l.pos++
		} else if (c == '+' || c == '-') && l.pos > 0 && strings.ContainsRune("eEpP", rune(l.input[l.pos-1])) {
			l.pos++
		} else {
			break
		}
	}
}

// ---- parse tree ----

type node interface {
	String() string
	position() int
}

type listNode struct {
	pos   int
	nodes []node
}
type textNode struct {
	pos  int
	text string
}
type actionNode struct {
	pos  int
	line int
	pipe *pipeNode
}
type pipeNode struct {
	pos      int
	line     int
	isAssign bool
	decl     []*varNode
	cmds     []*commandNode
}
type commandNode struct {
	pos  int
	args []node
}
type fieldNode struct {
	pos   int
	ident []string
}
type varNode struct {
	pos   int
	ident []string
}
type identNode struct {
	pos  int
	name string
}
type chainNode struct {
	pos   int
	n     node
	field []string
}
type dotNode struct{ pos int }
type nilNode struct{ pos int }
type boolNode struct {
	pos int
	val bool
}
type stringNode struct {
	pos    int
	quoted string
	text   string
}
type numberNode struct {
	pos  int
	text string
	val  reflect.Value
}
type branchNode struct {
	pos      int
	line     int
	kind     string // if, with, range
	pipe     *pipeNode
	list     *listNode
	elseList *listNode
}
type templateNode struct {
	pos  int
	line int
	name string
	pipe *pipeNode
}
type breakNode struct {
	pos  int
	line int
	cont bool
}

func (n *listNode) position() int     { return n.pos }
func (n *textNode) position() int     { return n.pos }
func (n *actionNode) position() int   { return n.pos }
func (n *pipeNode) position() int     { return n.pos }
func (n *commandNode) position() int  { return n.pos }
func (n *fieldNode) position() int    { return n.pos }
func (n *varNode) position() int      { return n.pos }
func (n *identNode) position() int    { return n.pos }
func (n *chainNode) position() int    { return n.pos }
func (n *dotNode) position() int      { return n.pos }
func (n *nilNode) position() int      { return n.pos }
func (n *boolNode) position() int     { return n.pos }
func (n *stringNode) position() int   { return n.pos }
func (n *numberNode) position() int   { return n.pos }
func (n *branchNode) position() int   { return n.pos }
func (n *templateNode) position() int { return n.pos }
func (n *breakNode) position() int    { return n.pos }

func (n *listNode) String() string {
	var b strings.Builder
	for _, x := range n.nodes {
		b.WriteString(x.String())
	}
	return b.String()
}
func (n *textNode) String() string   { return fmt.Sprintf("%q", n.text) }
func (n *actionNode) String() string { return "{{" + n.pipe.String() + "}}" }
func (n *pipeNode) String() string {
	var b strings.Builder
	for i, v := range n.decl {
		if i > 0 {
			b.WriteString(", ")
		}
		b.WriteString(v.String())
	}
	if len(n.decl) > 0 {
		if n.isAssign {
			b.WriteString(" = ")
		} else {
			b.WriteString(" := ")
		}
	}
	for i, c := range n.cmds {
		if i > 0 {
			b.WriteString(" | ")
		}
		b.WriteString(c.String())
	}
	return b.String()
}
func (n *commandNode) String() string {
	var b strings.Builder
	for i, a := range n.args {
		if i > 0 {
			b.WriteByte(' ')
		}
		if p, ok := a.(*pipeNode); ok {
			b.WriteString("(" + p.String() + ")")
		} else {
			b.WriteString(a.String())
		}
	}
	return b.String()
}
func (n *fieldNode) String() string { return "." + strings.Join(n.ident, ".") }
func (n *varNode) String() string   { return strings.Join(n.ident, ".") }
func (n *identNode) String() string { return n.name }
func (n *chainNode) String() string {
	s := n.n.String()
	if _, ok := n.n.(*pipeNode); ok {
		s = "(" + s + ")"
	}
	for _, f := range n.field {
		s += "." + f
	}
	return s
}
func (n *dotNode) String() string    { return "." }
func (n *nilNode) String() string    { return "nil" }
func (n *boolNode) String() string   { return strconv.FormatBool(n.val) }
func (n *stringNode) String() string { return n.quoted }
func (n *numberNode) String() string { return n.text }
func (n *branchNode) String() string {
	s := "{{" + n.kind + " " + n.pipe.String() + "}}" + n.list.String()
	if n.elseList != nil {
		s += "{{else}}" + n.elseList.String()
	}
	return s + "{{end}}"
}
func (n *templateNode) String() string {
	if n.pipe == nil {
		return fmt.Sprintf("{{template %q}}", n.name)
	}
	return fmt.Sprintf("{{template %q %s}}", n.name, n.pipe)
}
func (n *breakNode) String() string {
	if n.cont {
		return "{{continue}}"
	}
	return "{{break}}"
}

// ---- parser ----

type tree struct {
	name      string
	parseName string
	root      *listNode
	text      string
}

type parser struct {
	t         *tree
	items     []item
	i         int
	vars      []string
	funcs     []FuncMap
	treeSet   map[string]*tree
	rangeDepth int
	err       error
}

type parseError struct{ msg string }

func (p *parser) next() item {
	it := p.items[p.i]
	if p.i < len(p.items)-1 {
		p.i++
	}
	return it
}
func (p *parser) backup() { p.i-- }
func (p *parser) peek() item {
	return p.items[p.i]
}
func (p *parser) nextNonSpace() item {
	for {
		it := p.next()
		if it.typ != itemSpace {
			return it
		}
	}
}
func (p *parser) peekNonSpace() item {
	it := p.nextNonSpace()
	p.backup()
	return it
}

func (p *parser) errorf(line int, format string, args ...any) {
	panic(&parseError{fmt.Sprintf("template: %s:%d: %s", p.t.parseName, line, fmt.Sprintf(format, args...))})
}

func (p *parser) unexpected(it item, context string) {
	if it.typ == itemError {
		p.errorf(it.line, "%s", it.val)
	}
	p.errorf(it.line, "unexpected %s in %s", itemDesc(it), context)
}

func itemDesc(it item) string {
	switch it.typ {
	case itemEOF:
		return "EOF"
	case itemDot, itemNil:
		return "<" + it.val + ">"
	case itemIdent:
		switch it.val {
		case "block", "break", "continue", "define", "else", "end", "if", "range", "template", "with":
			return "<" + it.val + ">"
		}
	}
	if len(it.val) > 10 {
		return fmt.Sprintf("%.10q...", it.val)
	}
	return fmt.Sprintf("%q", it.val)
}

// endDesc names the keyword that ended a list as an error shows it.
func endDesc(end string) string {
	if strings.HasPrefix(end, "else") {
		return "else"
	}
	return end
}

func (p *parser) hasFunction(name string) bool {
	for _, m := range p.funcs {
		if m == nil {
			continue
		}
		if m[name] != nil {
			return true
		}
	}
	return false
}

func parseTrees(name, text, left, right string, funcs ...FuncMap) (trees map[string]*tree, err error) {
	trees = map[string]*tree{}
	t := &tree{name: name, parseName: name, text: text}
	p := &parser{t: t, items: lex(name, text, left, right), funcs: funcs, treeSet: trees, vars: []string{"$"}}
	defer func() {
		if e := recover(); e != nil {
			if pe, ok := e.(*parseError); ok {
				err = errors.New(pe.msg)
				trees = nil
				return
			}
			panic(e)
		}
	}()
	t.root = &listNode{}
	for p.peek().typ != itemEOF {
		if p.peek().typ == itemLeft {
			save := p.i
			p.next()
			if it := p.nextNonSpace(); it.typ == itemIdent && it.val == "define" {
				p.parseDefinition()
				continue
			}
			p.i = save
		}
		n, end := p.textOrAction()
		if end != "" {
			p.errorf(p.items[p.i-1].line, "unexpected {{%s}}", endDesc(end))
		}
		t.root.nodes = append(t.root.nodes, n)
	}
	p.add(t)
	return trees, nil
}

func (p *parser) add(t *tree) {
	old := p.treeSet[t.name]
	if old == nil || !isEmptyTree(old.root) {
		if old != nil && !isEmptyTree(t.root) {
			p.errorf(1, "template: multiple definition of template %q", t.name)
		}
		if old == nil || isEmptyTree(old.root) {
			p.treeSet[t.name] = t
		}
		return
	}
	p.treeSet[t.name] = t
}

func isEmptyTree(n node) bool {
	switch n := n.(type) {
	case nil:
		return true
	case *listNode:
		for _, x := range n.nodes {
			if !isEmptyTree(x) {
				return false
			}
		}
		return true
	case *textNode:
		return len(bytes.TrimSpace([]byte(n.text))) == 0
	}
	return false
}

func (p *parser) parseDefinition() {
	it := p.nextNonSpace()
	if it.typ != itemString && it.typ != itemRawString {
		p.unexpected(it, "define clause")
	}
	name, err := strconv.Unquote(it.val)
	if err != nil {
		p.errorf(it.line, "%s", err)
	}
	if r := p.nextNonSpace(); r.typ != itemRight {
		p.unexpected(r, "define clause")
	}
	t := &tree{name: name, parseName: p.t.parseName, text: p.t.text}
	outer, outerVars := p.t, p.vars
	p.vars = []string{"$"}
	list, end := p.itemList()
	if end != "end" {
		p.errorf(it.line, "unexpected {{%s}} in define clause", endDesc(end))
	}
	t.root = list
	p.t = t
	p.add(t)
	p.t, p.vars = outer, outerVars
}

// itemList parses until {{end}} or {{else}}; it returns the keyword that ended it.
func (p *parser) itemList() (*listNode, string) {
	list := &listNode{pos: p.peek().pos}
	for p.peekNonSpace().typ != itemEOF {
		n, end := p.textOrAction()
		if end != "" {
			return list, end
		}
		list.nodes = append(list.nodes, n)
	}
	p.errorf(p.peek().line, "unexpected EOF")
	return nil, ""
}

func (p *parser) textOrAction() (node, string) {
	it := p.nextNonSpace()
	switch it.typ {
	case itemText:
		return &textNode{it.pos, it.val}, ""
	case itemLeft:
		return p.action()
	case itemError:
		p.errorf(it.line, "%s", it.val)
	}
	p.unexpected(it, "input")
	return nil, ""
}

func (p *parser) action() (node, string) {
	it := p.nextNonSpace()
	if it.typ == itemIdent {
		switch it.val {
		case "end", "else":
			if it.val == "else" {
				nx := p.peekNonSpace()
				if nx.typ == itemIdent && nx.val == "if" {
					return nil, "else if"
				}
			}
			if r := p.nextNonSpace(); r.typ != itemRight {
				p.unexpected(r, it.val)
			}
			return nil, it.val
		case "if", "with", "range":
			return p.branch(it.val, it), ""
		case "block":
			return p.blockControl(it), ""
		case "template":
			return p.templateControl(it), ""
		case "break", "continue":
			if p.rangeDepth == 0 {
				p.errorf(it.line, "{{%s}} outside {{range}}", it.val)
			}
			if r := p.nextNonSpace(); r.typ != itemRight {
				p.unexpected(r, "{{"+it.val+"}}")
			}
			return &breakNode{it.pos, it.line, it.val == "continue"}, ""
		case "define":
			p.errorf(it.line, "unexpected <define> in command")
		}
	}
	p.backup()
	return &actionNode{it.pos, it.line, p.pipeline("command", itemRight)}, ""
}

func (p *parser) branch(kind string, it item) *branchNode {
	vars := len(p.vars)
	defer func() { p.vars = p.vars[:vars] }()
	pipe := p.pipeline(kind, itemRight)
	if kind == "range" {
		p.rangeDepth++
	}
	list, end := p.itemList()
	if kind == "range" {
		p.rangeDepth--
	}
	n := &branchNode{pos: it.pos, line: it.line, kind: kind, pipe: pipe, list: list}
	switch end {
	case "end":
	case "else":
		n.elseList, end = p.itemList()
		if end != "end" {
			p.errorf(p.items[p.i-1].line, "expected end; found {{%s}}", endDesc(end))
		}
	case "else if":
		if kind != "if" {
			p.unexpected(p.nextNonSpace(), "input")
		}
		// {{else if x}} is {{else}}{{if x}}...{{end}}{{end}}.
		kw := p.nextNonSpace()
		inner := p.branch(kind, kw)
		n.elseList = &listNode{pos: kw.pos, nodes: []node{inner}}
	default:
		p.errorf(p.items[p.i-1].line, "unexpected {{%s}}", endDesc(end))
	}
	return n
}

func (p *parser) templateName(it item, context string) (string, int, *pipeNode) {
	tok := p.nextNonSpace()
	if tok.typ != itemString && tok.typ != itemRawString {
		p.unexpected(tok, context)
	}
	name, err := strconv.Unquote(tok.val)
	if err != nil {
		p.errorf(tok.line, "%s", err)
	}
	var pipe *pipeNode
	if context == "block clause" {
		pipe = p.pipeline(context, itemRight)
	} else if p.nextNonSpace().typ != itemRight {
		p.backup()
		pipe = p.pipeline(context, itemRight)
	}
	return name, tok.pos, pipe
}

func (p *parser) templateControl(it item) node {
	name, pos, pipe := p.templateName(it, "template clause")
	return &templateNode{pos, it.line, name, pipe}
}

func (p *parser) blockControl(it item) node {
	name, pos, pipe := p.templateName(it, "block clause")
	t := &tree{name: name, parseName: p.t.parseName, text: p.t.text}
	outer, outerVars := p.t, p.vars
	p.vars = []string{"$"}
	list, end := p.itemList()
	if end != "end" {
		p.errorf(it.line, "unexpected {{%s}} in block clause", endDesc(end))
	}
	t.root = list
	p.t = t
	p.add(t)
	p.t, p.vars = outer, outerVars
	return &templateNode{pos, it.line, name, pipe}
}

func (p *parser) pipeline(context string, end itemType) *pipeNode {
	first := p.peekNonSpace()
	pipe := &pipeNode{pos: first.pos, line: first.line}
	// declarations
	if v := p.peekNonSpace(); v.typ == itemVar {
		save := p.i
		p.nextNonSpace()
		tok := p.nextNonSpace()
		switch {
		case tok.typ == itemDeclare || tok.typ == itemAssign:
			pipe.isAssign = tok.typ == itemAssign
			pipe.decl = append(pipe.decl, &varNode{v.pos, []string{v.val}})
			if !pipe.isAssign {
				p.vars = append(p.vars, v.val)
			}
		case tok.typ == itemComma && context == "range":
			v2 := p.nextNonSpace()
			if v2.typ != itemVar {
				p.errorf(v2.line, "range can only initialize variables")
			}
			tok2 := p.nextNonSpace()
			if tok2.typ == itemComma {
				p.errorf(tok2.line, "too many declarations in %s", context)
			}
			if tok2.typ != itemDeclare && tok2.typ != itemAssign {
				p.errorf(tok2.line, "expected := or = in range")
			}
			pipe.isAssign = tok2.typ == itemAssign
			pipe.decl = append(pipe.decl, &varNode{v.pos, []string{v.val}}, &varNode{v2.pos, []string{v2.val}})
			if !pipe.isAssign {
				p.vars = append(p.vars, v.val, v2.val)
			}
		case tok.typ == itemComma:
			p.errorf(tok.line, "too many declarations in %s", context)
		default:
			p.i = save
		}
	}
	for {
		tok := p.nextNonSpace()
		switch tok.typ {
		case end:
			if len(pipe.cmds) == 0 {
				p.errorf(tok.line, "missing value for %s", context)
			}
			for i, c := range pipe.cmds[1:] {
				switch c.args[0].(type) {
				case *boolNode, *dotNode, *nilNode, *numberNode, *stringNode:
					p.errorf(tok.line, "non executable command in pipeline stage %d", i+2)
				}
			}
			return pipe
		case itemBool, itemChar, itemDot, itemField, itemIdent, itemNumber, itemNil, itemRawString, itemString, itemVar, itemLParen:
			p.backup()
			pipe.cmds = append(pipe.cmds, p.command())
		default:
			p.unexpected(tok, context)
		}
	}
}

func (p *parser) command() *commandNode {
	cmd := &commandNode{pos: p.peekNonSpace().pos}
	for {
		p.peekNonSpace()
		op := p.operand()
		if op != nil {
			cmd.args = append(cmd.args, op)
		}
		tok := p.next()
		switch tok.typ {
		case itemSpace:
			continue
		case itemRight, itemRParen:
			p.backup()
		case itemPipe:
		default:
			p.unexpected(tok, "operand")
		}
		break
	}
	if len(cmd.args) == 0 {
		p.errorf(p.peek().line, "empty command")
	}
	return cmd
}

func (p *parser) operand() node {
	n := p.term()
	if n == nil {
		return nil
	}
	if p.peek().typ == itemField {
		ch := &chainNode{pos: p.peek().pos, n: n}
		for p.peek().typ == itemField {
			ch.field = append(ch.field, p.next().val[1:])
		}
		switch n := n.(type) {
		case *fieldNode:
			return &fieldNode{ch.pos, append(append([]string{}, n.ident...), ch.field...)}
		case *varNode:
			return &varNode{ch.pos, append(append([]string{}, n.ident...), ch.field...)}
		case *boolNode, *stringNode, *numberNode, *nilNode, *dotNode:
			p.errorf(p.peek().line, "unexpected . after term %q", n.String())
		}
		return ch
	}
	return n
}

func (p *parser) useVar(it item) *varNode {
	name := it.val
	for i := len(p.vars) - 1; i >= 0; i-- {
		if p.vars[i] == name {
			return &varNode{it.pos, []string{name}}
		}
	}
	p.errorf(it.line, "undefined variable %q", name)
	return nil
}

func (p *parser) term() node {
	tok := p.nextNonSpace()
	switch tok.typ {
	case itemIdent:
		if !p.hasFunction(tok.val) {
			p.errorf(tok.line, "function %q not defined", tok.val)
		}
		return &identNode{tok.pos, tok.val}
	case itemDot:
		return &dotNode{tok.pos}
	case itemNil:
		return &nilNode{tok.pos}
	case itemVar:
		return p.useVar(tok)
	case itemField:
		return &fieldNode{tok.pos, []string{tok.val[1:]}}
	case itemBool:
		return &boolNode{tok.pos, tok.val == "true"}
	case itemChar, itemNumber:
		return p.number(tok)
	case itemLParen:
		pipe := p.pipeline("parenthesized pipeline", itemRParen)
		return pipe
	case itemString, itemRawString:
		s, err := strconv.Unquote(tok.val)
		if err != nil {
			p.errorf(tok.line, "%s", err)
		}
		return &stringNode{tok.pos, tok.val, s}
	}
	p.backup()
	return nil
}

func (p *parser) number(tok item) node {
	n := &numberNode{pos: tok.pos, text: tok.val}
	if tok.typ == itemChar {
		r, _, tail, err := strconv.UnquoteChar(tok.val[1:], tok.val[0])
		if err != nil || tail != "'" {
			p.errorf(tok.line, "malformed character constant: %s", tok.val)
		}
		n.val = reflect.ValueOf(int(r))
		return n
	}
	if i, err := strconv.ParseInt(tok.val, 0, 64); err == nil {
		n.val = reflect.ValueOf(int(i))
		return n
	}
	if u, err := strconv.ParseUint(tok.val, 0, 64); err == nil {
		n.val = reflect.ValueOf(u)
		return n
	}
	if f, err := strconv.ParseFloat(tok.val, 64); err == nil {
		n.val = reflect.ValueOf(f)
		return n
	}
	p.errorf(tok.line, "illegal number syntax: %q", tok.val)
	return nil
}

// ---- templates ----

// FuncMap maps names to functions callable from templates.
type FuncMap map[string]any

type missingKeyAction int

const (
	mapInvalid missingKeyAction = iota
	mapZeroValue
	mapError
)

type common struct {
	tmpl       map[string]*Template
	parseFuncs FuncMap
	execFuncs  map[string]reflect.Value
	missingKey missingKeyAction
}

// Template is a parsed template, one of a set of associated templates.
type Template struct {
	name string
	tree *tree
	*common
	leftDelim  string
	rightDelim string
}

// New allocates a new, undefined template with the given name.
func New(name string) *Template {
	t := &Template{name: name}
	t.init()
	return t
}

func (t *Template) init() {
	if t.common == nil {
		t.common = &common{tmpl: map[string]*Template{}, parseFuncs: FuncMap{}, execFuncs: map[string]reflect.Value{}}
	}
}

// Must panics if err is non-nil.
func Must(t *Template, err error) *Template {
	if err != nil {
		panic(err)
	}
	return t
}

// Name returns the name of the template.
func (t *Template) Name() string { return t.name }

// New allocates a new template associated with t, sharing its delimiters.
func (t *Template) New(name string) *Template {
	t.init()
	return &Template{name: name, common: t.common, leftDelim: t.leftDelim, rightDelim: t.rightDelim}
}

// Delims sets the action delimiters for subsequent Parse calls.
func (t *Template) Delims(left, right string) *Template {
	t.init()
	t.leftDelim, t.rightDelim = left, right
	return t
}

// Funcs adds the functions of m to the template's function map.
func (t *Template) Funcs(m FuncMap) *Template {
	t.init()
	for name, fn := range m {
		if !goodName(name) {
			panic(fmt.Errorf("function name %q is not a valid identifier", name))
		}
		v := reflect.ValueOf(fn)
		if v.Kind() != reflect.Func {
			panic("value for " + name + " not a function")
		}
		if !goodFunc(v.Type()) {
			panic(fmt.Errorf("can't install method/function %q with %d results", name, v.Type().NumOut()))
		}
		t.parseFuncs[name] = fn
		t.execFuncs[name] = v
	}
	return t
}

func goodName(name string) bool {
	if name == "" {
		return false
	}
	for i, r := range name {
		switch {
		case r == '_':
		case i == 0 && !unicode.IsLetter(r):
			return false
		case !unicode.IsLetter(r) && !unicode.IsDigit(r):
			return false
		}
	}
	return true
}

var errorType = reflect.TypeOf((*error)(nil)).Elem()
var stringerType = reflect.TypeOf((*fmt.Stringer)(nil)).Elem()
var reflectValueType = reflect.TypeOf((*reflect.Value)(nil)).Elem()

func goodFunc(typ reflect.Type) bool {
	switch {
	case typ.NumOut() == 1:
		return true
	case typ.NumOut() == 2 && typ.Out(1) == errorType:
		return true
	}
	return false
}

// Lookup returns the template with the given name associated with t, or nil.
func (t *Template) Lookup(name string) *Template {
	if t.common == nil {
		return nil
	}
	return t.tmpl[name]
}

// Templates returns the defined templates associated with t.
func (t *Template) Templates() []*Template {
	if t.common == nil {
		return nil
	}
	var m []*Template
	for _, v := range t.tmpl {
		m = append(m, v)
	}
	return m
}

// DefinedTemplates lists the defined templates, for error messages.
func (t *Template) DefinedTemplates() string {
	if t.common == nil {
		return ""
	}
	var names []string
	for name, tmpl := range t.tmpl {
		if tmpl.tree == nil || tmpl.tree.root == nil {
			continue
		}
		names = append(names, strconv.Quote(name))
	}
	if len(names) == 0 {
		return ""
	}
	sort.Strings(names)
	return "; defined templates are: " + strings.Join(names, ", ")
}

// Option sets options for the template: "missingkey=default|invalid|zero|error".
func (t *Template) Option(opt ...string) *Template {
	t.init()
	for _, s := range opt {
		k, v, ok := strings.Cut(s, "=")
		if !ok || k != "missingkey" {
			panic("unrecognized option: " + s)
		}
		switch v {
		case "invalid", "default":
			t.missingKey = mapInvalid
		case "zero":
			t.missingKey = mapZeroValue
		case "error":
			t.missingKey = mapError
		default:
			panic("unrecognized option: " + s)
		}
	}
	return t
}

// Parse parses text as a template body for t; named definitions become associated templates.
func (t *Template) Parse(text string) (*Template, error) {
	t.init()
	trees, err := parseTrees(t.name, text, t.leftDelim, t.rightDelim, t.parseFuncs, builtinFuncs)
	if err != nil {
		return nil, err
	}
	for name, tr := range trees {
		if _, err := t.AddParseTree(name, tr); err != nil {
			return nil, err
		}
	}
	return t, nil
}

// ParseFiles creates a new template named after the first file's base name and parses the
// files' contents into it; each file defines a template named after its base name.
func ParseFiles(filenames ...string) (*Template, error) { return parseFiles(nil, filenames...) }

// ParseFiles parses the named files into t's set; a file whose base name is t's name
// becomes t's body.
func (t *Template) ParseFiles(filenames ...string) (*Template, error) {
	t.init()
	return parseFiles(t, filenames...)
}

func parseFiles(t *Template, filenames ...string) (*Template, error) {
	return parseFilesFrom(t, func(file string) (string, []byte, error) {
		b, err := os.ReadFile(file)
		return filepath.Base(file), b, err
	}, filenames...)
}

// parseFilesFrom parses the files that read gives (a template name and the text for a file name).
func parseFilesFrom(t *Template, read func(string) (string, []byte, error), filenames ...string) (*Template, error) {
	if len(filenames) == 0 {
		return nil, fmt.Errorf("template: no files named in call to ParseFiles")
	}
	for _, file := range filenames {
		name, b, err := read(file)
		if err != nil {
			return nil, err
		}
		if t == nil {
			t = New(name)
		}
		tmpl := t
		if name != t.Name() {
			tmpl = t.New(name)
		}
		if _, err := tmpl.Parse(string(b)); err != nil {
			return nil, err
		}
	}
	return t, nil
}

// ParseGlob parses the files that match pattern, as ParseFiles does.
func ParseGlob(pattern string) (*Template, error) { return parseGlob(nil, pattern) }

// ParseGlob parses the files that match pattern into t's set.
func (t *Template) ParseGlob(pattern string) (*Template, error) {
	t.init()
	return parseGlob(t, pattern)
}

func parseGlob(t *Template, pattern string) (*Template, error) {
	files, err := filepath.Glob(pattern)
	if err != nil {
		return nil, err
	}
	if len(files) == 0 {
		return nil, fmt.Errorf("template: pattern matches no files: %#q", pattern)
	}
	return parseFiles(t, files...)
}

// ParseFS is like ParseGlob over the file system fsys, for each of the patterns.
func ParseFS(fsys fs.FS, patterns ...string) (*Template, error) { return parseFS(nil, fsys, patterns) }

// ParseFS parses the files of fsys that match the patterns into t's set.
func (t *Template) ParseFS(fsys fs.FS, patterns ...string) (*Template, error) {
	t.init()
	return parseFS(t, fsys, patterns)
}

func parseFS(t *Template, fsys fs.FS, patterns []string) (*Template, error) {
	var files []string
	for _, pattern := range patterns {
		list, err := fs.Glob(fsys, pattern)
		if err != nil {
			return nil, err
		}
		if len(list) == 0 {
			return nil, fmt.Errorf("template: pattern matches no files: %#q", pattern)
		}
		files = append(files, list...)
	}
	return parseFilesFrom(t, func(file string) (string, []byte, error) {
		b, err := fs.ReadFile(fsys, file)
		return path.Base(file), b, err
	}, files...)
}

// AddParseTree associates the tree with t under the given name.
func (t *Template) AddParseTree(name string, tr *tree) (*Template, error) {
	t.init()
	nt := t
	if name != t.name {
		nt = t.New(name)
	}
	if old := t.tmpl[name]; old != nil && old.tree != nil && isEmptyTree(tr.root) {
		return old, nil
	}
	if name == t.name || t.tmpl[name] == nil {
		t.tmpl[name] = nt
	} else {
		nt = t.tmpl[name]
	}
	nt.tree = tr
	return nt, nil
}

// Clone returns a copy of the template and its associated templates.
func (t *Template) Clone() (*Template, error) {
	nt := &Template{name: t.name, tree: t.tree, leftDelim: t.leftDelim, rightDelim: t.rightDelim}
	nt.init()
	if t.common == nil {
		return nt, nil
	}
	for k, v := range t.tmpl {
		if k == t.name {
			nt.tmpl[k] = nt
			continue
		}
		nt.tmpl[k] = &Template{name: k, tree: v.tree, leftDelim: v.leftDelim, rightDelim: v.rightDelim, common: nt.common}
	}
	for k, v := range t.parseFuncs {
		nt.parseFuncs[k] = v
	}
	for k, v := range t.execFuncs {
		nt.execFuncs[k] = v
	}
	nt.missingKey = t.missingKey
	return nt, nil
}

// ---- execution ----

type variable struct {
	name  string
	value reflect.Value
}

type state struct {
	tmpl  *Template
	wr    io.Writer
	node  node
	vars  []variable
	depth int
}

type controlFlow int

const (
	flowNone controlFlow = iota
	flowBreak
	flowContinue
)

const maxExecDepth = 100000

// ExecError is the error returned when evaluating a template fails.
type ExecError struct {
	Name string
	Err  error
}

func (e ExecError) Error() string { return e.Err.Error() }
func (e ExecError) Unwrap() error { return e.Err }

type writeError struct{ err error }

func (s *state) push(name string, v reflect.Value) { s.vars = append(s.vars, variable{name, v}) }
func (s *state) mark() int                        { return len(s.vars) }
func (s *state) pop(m int)                        { s.vars = s.vars[:m] }

func (s *state) setVar(name string, v reflect.Value) {
	for i := len(s.vars) - 1; i >= 0; i-- {
		if s.vars[i].name == name {
			s.vars[i].value = v
			return
		}
	}
	s.errorf("undefined variable: %s", name)
}

func (s *state) setTopVar(n int, v reflect.Value) { s.vars[len(s.vars)-n].value = v }

func (s *state) varValue(name string) reflect.Value {
	for i := len(s.vars) - 1; i >= 0; i-- {
		if s.vars[i].name == name {
			return s.vars[i].value
		}
	}
	s.errorf("undefined variable: %s", name)
	return reflect.Value{}
}

func (s *state) at(n node) { s.node = n }

func doublePercent(str string) string { return strings.ReplaceAll(str, "%", "%%") }

func (s *state) errorf(format string, args ...any) {
	name := doublePercent(s.tmpl.name)
	var msg string
	if s.node == nil || s.tmpl.tree == nil {
		msg = fmt.Sprintf("template: %s: %s", name, fmt.Sprintf(format, args...))
	} else {
		loc, ctx := s.tmpl.errorContext(s.node)
		msg = fmt.Sprintf("template: %s: executing %q at <%s>: %s", loc, name, doublePercent(ctx), fmt.Sprintf(format, args...))
	}
	panic(ExecError{Name: s.tmpl.name, Err: errors.New(msg)})
}

func (t *Template) errorContext(n node) (location, context string) {
	pos := n.position()
	text := t.tree.text
	if pos > len(text) {
		pos = len(text)
	}
	before := text[:pos]
	col := strings.LastIndex(before, "\n")
	if col < 0 {
		col = pos
	} else {
		col = pos - col - 1
	}
	line := 1 + strings.Count(before, "\n")
	context = n.String()
	return fmt.Sprintf("%s:%d:%d", t.tree.parseName, line, col), context
}

// Execute applies the template to data, writing the output to wr.
func (t *Template) Execute(wr io.Writer, data any) error {
	return t.execute(wr, data)
}

// ExecuteTemplate applies the template associated with t that has the given name.
func (t *Template) ExecuteTemplate(wr io.Writer, name string, data any) error {
	tmpl := t.Lookup(name)
	if tmpl == nil {
		return fmt.Errorf("template: no template %q associated with template %q", name, t.name)
	}
	return tmpl.execute(wr, data)
}

func (t *Template) execute(wr io.Writer, data any) (err error) {
	value, ok := data.(reflect.Value)
	if !ok {
		value = reflect.ValueOf(data)
	}
	s := &state{tmpl: t, wr: wr, vars: []variable{{"$", value}}}
	defer func() {
		if e := recover(); e != nil {
			switch e := e.(type) {
			case ExecError:
				err = e
			case writeError:
				err = e.err
			default:
				panic(e)
			}
		}
	}()
	if t.tree == nil || t.tree.root == nil {
		s.errorf("%q is an incomplete or empty template", t.name)
	}
	s.walk(value, t.tree.root)
	return nil
}

func (s *state) write(str string) {
	if _, err := io.WriteString(s.wr, str); err != nil {
		panic(writeError{err})
	}
}

func (s *state) walk(dot reflect.Value, n node) controlFlow {
	s.at(n)
	switch n := n.(type) {
	case *actionNode:
		val := s.evalPipeline(dot, n.pipe)
		if len(n.pipe.decl) == 0 {
			s.printValue(n, val)
		}
	case *breakNode:
		if n.cont {
			return flowContinue
		}
		return flowBreak
	case *listNode:
		for _, x := range n.nodes {
			if f := s.walk(dot, x); f != flowNone {
				return f
			}
		}
	case *textNode:
		s.write(n.text)
	case *branchNode:
		if n.kind == "range" {
			return s.walkRange(dot, n)
		}
		return s.walkIfOrWith(dot, n)
	case *templateNode:
		s.walkTemplate(dot, n)
	default:
		s.errorf("unknown node: %s", n)
	}
	return flowNone
}

func (s *state) walkIfOrWith(dot reflect.Value, n *branchNode) controlFlow {
	defer s.pop(s.mark())
	val := s.evalPipeline(dot, n.pipe)
	truth, ok := isTrue(indirectInterface(val))
	if !ok {
		s.errorf("if/with can't use %v", val)
	}
	if truth {
		if n.kind == "with" {
			return s.walk(val, n.list)
		}
		return s.walk(dot, n.list)
	} else if n.elseList != nil {
		return s.walk(dot, n.elseList)
	}
	return flowNone
}

// IsTrue reports whether the value is 'true' in the sense of not the zero of its type.
func IsTrue(val any) (truth, ok bool) { return isTrue(reflect.ValueOf(val)) }

func isTrue(val reflect.Value) (truth, ok bool) {
	if !val.IsValid() {
		return false, true
	}
	switch val.Kind() {
	case reflect.Array, reflect.Map, reflect.Slice, reflect.String:
		truth = val.Len() > 0
	case reflect.Bool:
		truth = val.Bool()
	case reflect.Complex64, reflect.Complex128:
		truth = val.Complex() != 0
	case reflect.Chan, reflect.Func, reflect.Pointer, reflect.Interface:
		truth = !val.IsNil()
	case reflect.Int, reflect.Int8, reflect.Int16, reflect.Int32, reflect.Int64:
		truth = val.Int() != 0
	case reflect.Float32, reflect.Float64:
		truth = val.Float() != 0
	case reflect.Uint, reflect.Uint8, reflect.Uint16, reflect.Uint32, reflect.Uint64, reflect.Uintptr:
		truth = val.Uint() != 0
	case reflect.Struct:
		truth = true
	default:
		return
	}
	return truth, true
}

func (s *state) walkRange(dot reflect.Value, r *branchNode) controlFlow {
	s.at(r)
	defer s.pop(s.mark())
	val, _ := indirect(s.evalPipeline(dot, r.pipe))
	mark := s.mark()
	oneIteration := func(index, elem reflect.Value) bool {
		if len(r.pipe.decl) > 0 {
			if r.pipe.isAssign {
				if len(r.pipe.decl) > 1 {
					s.setVar(r.pipe.decl[0].ident[0], index)
					s.setVar(r.pipe.decl[1].ident[0], elem)
				} else {
					s.setVar(r.pipe.decl[0].ident[0], elem)
				}
			} else {
				s.setTopVar(1, elem)
				if len(r.pipe.decl) > 1 {
					s.setTopVar(2, index)
				}
			}
		}
		defer s.pop(mark)
		f := s.walk(elem, r.list)
		return f == flowBreak
	}
	switch val.Kind() {
	case reflect.Array, reflect.Slice:
		if val.Len() == 0 {
			break
		}
		for i := 0; i < val.Len(); i++ {
			if oneIteration(reflect.ValueOf(i), val.Index(i)) {
				break
			}
		}
		return flowNone
	case reflect.Map:
		if val.Len() == 0 {
			break
		}
		for _, key := range sortKeys(val.MapKeys()) {
			if oneIteration(key, val.MapIndex(key)) {
				break
			}
		}
		return flowNone
	case reflect.Chan:
		if val.IsNil() {
			break
		}
		if val.Type().ChanDir() == reflect.SendDir {
			s.errorf("range over send-only channel %v", val)
		}
		i := 0
		for ; ; i++ {
			elem, ok := val.Recv()
			if !ok {
				break
			}
			if oneIteration(reflect.ValueOf(i), elem) {
				break
			}
		}
		if i == 0 {
			break
		}
		return flowNone
	case reflect.Invalid:
	default:
		s.errorf("range can't iterate over %v", val)
	}
	if r.elseList != nil {
		return s.walk(dot, r.elseList)
	}
	return flowNone
}

func sortKeys(keys []reflect.Value) []reflect.Value {
	sort.SliceStable(keys, func(i, j int) bool { return lessValue(keys[i], keys[j]) })
	return keys
}

func lessValue(a, b reflect.Value) bool {
	switch a.Kind() {
	case reflect.Int, reflect.Int8, reflect.Int16, reflect.Int32, reflect.Int64:
		return a.Int() < b.Int()
	case reflect.Uint, reflect.Uint8, reflect.Uint16, reflect.Uint32, reflect.Uint64, reflect.Uintptr:
		return a.Uint() < b.Uint()
	case reflect.Float32, reflect.Float64:
		return a.Float() < b.Float()
	case reflect.String:
		return a.String() < b.String()
	case reflect.Bool:
		return !a.Bool() && b.Bool()
	}
	return fmt.Sprint(a.Interface()) < fmt.Sprint(b.Interface())
}

func (s *state) walkTemplate(dot reflect.Value, t *templateNode) {
	s.at(t)
	tmpl := s.tmpl.Lookup(t.name)
	if tmpl == nil || tmpl.tree == nil {
		s.errorf("template %q not defined", t.name)
	}
	if s.depth >= maxExecDepth {
		s.errorf("exceeded maximum template depth (%v)", maxExecDepth)
	}
	if t.pipe != nil {
		dot = s.evalPipeline(dot, t.pipe)
	} else {
		dot = reflect.Value{}
	}
	ns := &state{tmpl: tmpl, wr: s.wr, vars: []variable{{"$", dot}}, depth: s.depth + 1}
	ns.walk(dot, tmpl.tree.root)
}

func (s *state) evalPipeline(dot reflect.Value, pipe *pipeNode) (value reflect.Value) {
	if pipe == nil {
		return
	}
	s.at(pipe)
	value = missingVal
	for _, cmd := range pipe.cmds {
		value = s.evalCommand(dot, cmd, value)
		if value.Kind() == reflect.Interface && value.Type().NumMethod() == 0 {
			value = reflect.ValueOf(value.Interface())
		}
	}
	for _, v := range pipe.decl {
		if pipe.isAssign {
			s.setVar(v.ident[0], value)
		} else {
			s.push(v.ident[0], value)
		}
	}
	return value
}

type missingValType struct{}

var missingVal = reflect.ValueOf(missingValType{})
var missingValReflectType = reflect.TypeOf(missingValType{})

func isMissing(v reflect.Value) bool {
	return v.IsValid() && v.Type() == missingValReflectType
}

func (s *state) notAFunction(args []node, final reflect.Value) {
	if len(args) > 1 || !isMissing(final) {
		s.errorf("can't give argument to non-function %s", args[0])
	}
}

func (s *state) evalCommand(dot reflect.Value, cmd *commandNode, final reflect.Value) reflect.Value {
	first := cmd.args[0]
	switch n := first.(type) {
	case *fieldNode:
		return s.evalFieldNode(dot, n, cmd.args, final)
	case *chainNode:
		return s.evalChainNode(dot, n, cmd.args, final)
	case *identNode:
		return s.evalFunction(dot, n, cmd, cmd.args, final)
	case *pipeNode:
		s.notAFunction(cmd.args, final)
		return s.evalPipeline(dot, n)
	case *varNode:
		return s.evalVariableNode(dot, n, cmd.args, final)
	}
	s.at(first)
	s.notAFunction(cmd.args, final)
	switch n := first.(type) {
	case *boolNode:
		return reflect.ValueOf(n.val)
	case *dotNode:
		return dot
	case *nilNode:
		s.errorf("nil is not a command")
	case *numberNode:
		return n.val
	case *stringNode:
		return reflect.ValueOf(n.text)
	}
	s.errorf("can't evaluate command %q", first)
	return reflect.Value{}
}

func (s *state) evalFieldNode(dot reflect.Value, field *fieldNode, args []node, final reflect.Value) reflect.Value {
	s.at(field)
	return s.evalFieldChain(dot, dot, field, field.ident, args, final)
}

func (s *state) evalChainNode(dot reflect.Value, chain *chainNode, args []node, final reflect.Value) reflect.Value {
	s.at(chain)
	if len(chain.field) == 0 {
		s.errorf("internal error: no fields in evalChainNode")
	}
	if _, ok := chain.n.(*nilNode); ok {
		s.errorf("indirection through explicit nil in %s", chain)
	}
	pipe := s.evalArg(dot, nil, chain.n)
	return s.evalFieldChain(dot, pipe, chain, chain.field, args, final)
}

func (s *state) evalVariableNode(dot reflect.Value, v *varNode, args []node, final reflect.Value) reflect.Value {
	s.at(v)
	value := s.varValue(v.ident[0])
	if len(v.ident) == 1 {
		s.notAFunction(args, final)
		return value
	}
	return s.evalFieldChain(dot, value, v, v.ident[1:], args, final)
}

func (s *state) evalFieldChain(dot, receiver reflect.Value, n node, ident []string, args []node, final reflect.Value) reflect.Value {
	k := len(ident)
	for i := 0; i < k-1; i++ {
		receiver = s.evalField(dot, ident[i], n, nil, missingVal, receiver)
	}
	return s.evalField(dot, ident[k-1], n, args, final, receiver)
}

func (s *state) evalFunction(dot reflect.Value, ident *identNode, cmd node, args []node, final reflect.Value) reflect.Value {
	s.at(ident)
	name := ident.name
	fn, isBuiltin, ok := s.findFunction(name)
	if !ok {
		s.errorf("%q is not a defined function", name)
	}
	return s.evalCall(dot, fn, isBuiltin, cmd, name, args, final)
}

func (s *state) findFunction(name string) (reflect.Value, bool, bool) {
	if fn, ok := s.tmpl.execFuncs[name]; ok {
		return fn, false, true
	}
	if fn, ok := builtinFuncValues()[name]; ok {
		return fn, true, true
	}
	return reflect.Value{}, false, false
}

func (s *state) evalField(dot reflect.Value, fieldName string, n node, args []node, final, receiver reflect.Value) reflect.Value {
	if !receiver.IsValid() {
		if s.tmpl.missingKey == mapError {
			s.errorf("nil data; no entry for key %q", fieldName)
		}
		return reflect.Value{}
	}
	typ := receiver.Type()
	receiver, isNil := indirect(receiver)
	if receiver.Kind() == reflect.Interface && isNil {
		s.errorf("nil pointer evaluating %s.%s", typ, fieldName)
		return reflect.Value{}
	}
	ptr := receiver
	if ptr.Kind() != reflect.Interface && ptr.Kind() != reflect.Pointer && ptr.CanAddr() {
		ptr = ptr.Addr()
	}
	if method := ptr.MethodByName(fieldName); method.IsValid() {
		return s.evalCall(dot, method, false, n, fieldName, args, final)
	}
	hasArgs := len(args) > 1 || !isMissing(final)
	switch receiver.Kind() {
	case reflect.Struct:
		tField, ok := receiver.Type().FieldByName(fieldName)
		if ok {
			field := receiver.FieldByIndex(tField.Index)
			if !tField.IsExported() {
				s.errorf("%s is an unexported field of struct type %s", fieldName, typ)
			}
			if hasArgs {
				s.errorf("%s has arguments but cannot be invoked as function", fieldName)
			}
			return field
		}
	case reflect.Map:
		nameVal := reflect.ValueOf(fieldName)
		if nameVal.Type().AssignableTo(receiver.Type().Key()) {
			if hasArgs {
				s.errorf("%s is not a method but has arguments", fieldName)
			}
			result := receiver.MapIndex(nameVal)
			if !result.IsValid() {
				switch s.tmpl.missingKey {
				case mapInvalid:
				case mapZeroValue:
					result = reflect.Zero(receiver.Type().Elem())
				case mapError:
					s.errorf("map has no entry for key %q", fieldName)
				}
			}
			return result
		}
	case reflect.Pointer:
		etyp := receiver.Type().Elem()
		if etyp.Kind() == reflect.Struct {
			if _, ok := etyp.FieldByName(fieldName); !ok {
				s.errorf("can't evaluate field %s in type %s", fieldName, typ)
			}
		}
		if isNil {
			s.errorf("nil pointer evaluating %s.%s", typ, fieldName)
		}
	}
	s.errorf("can't evaluate field %s in type %s", fieldName, typ)
	return reflect.Value{}
}

func (s *state) evalCall(dot, fun reflect.Value, isBuiltin bool, n node, name string, args []node, final reflect.Value) reflect.Value {
	if args != nil {
		args = args[1:]
	}
	typ := fun.Type()
	numIn := len(args)
	if !isMissing(final) {
		numIn++
	}
	numFixed := len(args)
	if typ.IsVariadic() {
		numFixed = typ.NumIn() - 1
		if numIn < numFixed {
			s.errorf("wrong number of args for %s: want at least %d got %d", name, typ.NumIn()-1, len(args))
		}
	} else if numIn != typ.NumIn() {
		s.errorf("wrong number of args for %s: want %d got %d", name, typ.NumIn(), numIn)
	}
	if !goodFunc(typ) {
		s.errorf("can't call method/function %q with %d results", name, typ.NumOut())
	}
	unwrap := func(v reflect.Value) reflect.Value {
		if v.Type() == reflectValueType {
			v = v.Interface().(reflect.Value)
		}
		return v
	}
	// and/or evaluate their arguments lazily.
	if isBuiltin && (name == "and" || name == "or") {
		argType := typ.In(0)
		var v reflect.Value
		for _, arg := range args {
			v = s.evalArg(dot, argType, arg).Interface().(reflect.Value)
			if truth(v) == (name == "or") {
				return v
			}
		}
		if !isMissing(final) {
			v = s.validateType(final, argType)
		}
		return unwrap(v)
	}
	argv := make([]reflect.Value, numIn)
	i := 0
	for ; i < numFixed && i < len(args); i++ {
		argv[i] = s.evalArg(dot, typ.In(i), args[i])
	}
	if typ.IsVariadic() {
		argType := typ.In(typ.NumIn() - 1).Elem()
		for ; i < len(args); i++ {
			argv[i] = s.evalArg(dot, argType, args[i])
		}
	}
	if !isMissing(final) {
		t := typ.In(typ.NumIn() - 1)
		if typ.IsVariadic() {
			if numIn-1 < numFixed {
				t = typ.In(numIn - 1)
			} else {
				t = t.Elem()
			}
		}
		argv[i] = s.validateType(final, t)
	}
	s.at(n)
	v, err := safeCall(fun, argv)
	if err != nil {
		s.at(n)
		s.errorf("error calling %s: %v", name, err)
	}
	return unwrap(v)
}

func safeCall(fun reflect.Value, args []reflect.Value) (val reflect.Value, err error) {
	defer func() {
		if r := recover(); r != nil {
			if e, ok := r.(error); ok {
				err = e
			} else {
				err = fmt.Errorf("%v", r)
			}
		}
	}()
	ret := fun.Call(args)
	if len(ret) == 2 && !ret[1].IsNil() {
		return ret[0], ret[1].Interface().(error)
	}
	return ret[0], nil
}

func canBeNil(typ reflect.Type) bool {
	switch typ.Kind() {
	case reflect.Chan, reflect.Func, reflect.Interface, reflect.Map, reflect.Pointer, reflect.Slice:
		return true
	case reflect.Struct:
		return typ == reflectValueType
	}
	return false
}

func (s *state) validateType(value reflect.Value, typ reflect.Type) reflect.Value {
	if !value.IsValid() {
		if typ == nil {
			return reflect.ValueOf(nil)
		}
		if canBeNil(typ) {
			return reflect.Zero(typ)
		}
		s.errorf("invalid value; expected %s", typ)
	}
	if typ == reflectValueType && value.Type() != typ {
		return reflect.ValueOf(value)
	}
	if typ != nil && !value.Type().AssignableTo(typ) {
		if value.Kind() == reflect.Interface && !value.IsNil() {
			value = value.Elem()
			if value.Type().AssignableTo(typ) {
				return value
			}
		}
		switch {
		case value.Kind() == reflect.Pointer && value.Type().Elem().AssignableTo(typ):
			value = value.Elem()
			if !value.IsValid() {
				s.errorf("dereference of nil pointer of type %s", typ)
			}
		case reflect.PointerTo(value.Type()).AssignableTo(typ) && value.CanAddr():
			value = value.Addr()
		default:
			s.errorf("wrong type for value; expected %s; got %s", typ, value.Type())
		}
	}
	return value
}

func (s *state) evalArg(dot reflect.Value, typ reflect.Type, n node) reflect.Value {
	s.at(n)
	switch arg := n.(type) {
	case *dotNode:
		return s.validateType(dot, typ)
	case *nilNode:
		if typ != nil && canBeNil(typ) {
			return reflect.Zero(typ)
		}
		s.errorf("cannot assign nil to %s", typ)
	case *fieldNode:
		return s.validateType(s.evalFieldNode(dot, arg, []node{n}, missingVal), typ)
	case *varNode:
		return s.validateType(s.evalVariableNode(dot, arg, nil, missingVal), typ)
	case *pipeNode:
		return s.validateType(s.evalPipeline(dot, arg), typ)
	case *identNode:
		return s.validateType(s.evalFunction(dot, arg, arg, nil, missingVal), typ)
	case *chainNode:
		return s.validateType(s.evalChainNode(dot, arg, nil, missingVal), typ)
	}
	if typ == nil || typ == reflectValueType || (typ.Kind() == reflect.Interface && typ.NumMethod() == 0) {
		var v reflect.Value
		switch arg := n.(type) {
		case *boolNode:
			v = reflect.ValueOf(arg.val)
		case *numberNode:
			v = arg.val
		case *stringNode:
			v = reflect.ValueOf(arg.text)
		}
		if typ == reflectValueType {
			return reflect.ValueOf(v)
		}
		if typ != nil {
			out := reflect.New(typ).Elem()
			out.Set(v)
			return out
		}
		return v
	}
	switch typ.Kind() {
	case reflect.Bool:
		if b, ok := n.(*boolNode); ok {
			v := reflect.New(typ).Elem()
			v.SetBool(b.val)
			return v
		}
		s.errorf("expected bool; found %s", n)
	case reflect.String:
		if str, ok := n.(*stringNode); ok {
			v := reflect.New(typ).Elem()
			v.SetString(str.text)
			return v
		}
		s.errorf("expected string; found %s", n)
	case reflect.Int, reflect.Int8, reflect.Int16, reflect.Int32, reflect.Int64:
		if num, ok := n.(*numberNode); ok && num.val.Kind() == reflect.Int {
			v := reflect.New(typ).Elem()
			v.SetInt(num.val.Int())
			return v
		}
		s.errorf("expected integer; found %s", n)
	case reflect.Uint, reflect.Uint8, reflect.Uint16, reflect.Uint32, reflect.Uint64, reflect.Uintptr:
		if num, ok := n.(*numberNode); ok {
			if num.val.Kind() == reflect.Int && num.val.Int() >= 0 {
				v := reflect.New(typ).Elem()
				v.SetUint(uint64(num.val.Int()))
				return v
			}
			if num.val.Kind() == reflect.Uint64 {
				v := reflect.New(typ).Elem()
				v.SetUint(num.val.Uint())
				return v
			}
		}
		s.errorf("expected unsigned integer; found %s", n)
	case reflect.Float32, reflect.Float64:
		if num, ok := n.(*numberNode); ok {
			v := reflect.New(typ).Elem()
			switch num.val.Kind() {
			case reflect.Int:
				v.SetFloat(float64(num.val.Int()))
			case reflect.Uint64:
				v.SetFloat(float64(num.val.Uint()))
			default:
				v.SetFloat(num.val.Float())
			}
			return v
		}
		s.errorf("expected float; found %s", n)
	}
	s.errorf("can't handle %s for arg of type %s", n, typ)
	return reflect.Value{}
}

func indirect(v reflect.Value) (rv reflect.Value, isNil bool) {
	for ; v.Kind() == reflect.Pointer || v.Kind() == reflect.Interface; v = v.Elem() {
		if v.IsNil() {
			return v, true
		}
	}
	return v, false
}

func indirectInterface(v reflect.Value) reflect.Value {
	if v.Kind() != reflect.Interface {
		return v
	}
	if v.IsNil() {
		return reflect.Value{}
	}
	return v.Elem()
}

func (s *state) printValue(n node, v reflect.Value) {
	s.at(n)
	iface, ok := printableValue(v)
	if !ok {
		s.errorf("can't print %s of type %s", n, v.Type())
	}
	if _, err := fmt.Fprint(s.wr, iface); err != nil {
		panic(writeError{err})
	}
}

func printableValue(v reflect.Value) (any, bool) {
	if v.Kind() == reflect.Pointer {
		v, _ = indirect(v)
	}
	if !v.IsValid() {
		return "<no value>", true
	}
	if !v.Type().Implements(errorType) && !v.Type().Implements(stringerType) {
		if v.CanAddr() && (reflect.PointerTo(v.Type()).Implements(errorType) || reflect.PointerTo(v.Type()).Implements(stringerType)) {
			v = v.Addr()
		} else {
			switch v.Kind() {
			case reflect.Chan, reflect.Func:
				return nil, false
			}
		}
	}
	return v.Interface(), true
}

// ---- builtin functions ----

var builtinFuncs = FuncMap{
	"and":      and,
	"call":     call,
	"html":     HTMLEscaper,
	"index":    index,
	"slice":    slice,
	"js":       JSEscaper,
	"len":      length,
	"not":      not,
	"or":       or,
	"print":    fmt.Sprint,
	"printf":   fmt.Sprintf,
	"println":  fmt.Sprintln,
	"urlquery": URLQueryEscaper,
	"eq":       eq,
	"ge":       ge,
	"gt":       gt,
	"le":       le,
	"lt":       lt,
	"ne":       ne,
}

var builtinValues map[string]reflect.Value

func builtinFuncValues() map[string]reflect.Value {
	if builtinValues == nil {
		m := map[string]reflect.Value{}
		for k, v := range builtinFuncs {
			m[k] = reflect.ValueOf(v)
		}
		builtinValues = m
	}
	return builtinValues
}

func truth(arg reflect.Value) bool {
	t, _ := isTrue(indirectInterface(arg))
	return t
}

func and(arg0 reflect.Value, args ...reflect.Value) reflect.Value {
	panic("unreachable")
}

func or(arg0 reflect.Value, args ...reflect.Value) reflect.Value {
	panic("unreachable")
}

func not(arg reflect.Value) bool { return !truth(arg) }

func indexArg(index reflect.Value, cap int) (int, error) {
	var x int64
	switch index.Kind() {
	case reflect.Int, reflect.Int8, reflect.Int16, reflect.Int32, reflect.Int64:
		x = index.Int()
	case reflect.Uint, reflect.Uint8, reflect.Uint16, reflect.Uint32, reflect.Uint64, reflect.Uintptr:
		x = int64(index.Uint())
	case reflect.Invalid:
		return 0, fmt.Errorf("cannot index slice/array with nil")
	default:
		return 0, fmt.Errorf("cannot index slice/array with type %s", index.Type())
	}
	if x < 0 || int(x) < 0 || int(x) > cap {
		return 0, fmt.Errorf("index out of range: %d", x)
	}
	return int(x), nil
}

func prepareArg(value reflect.Value, argType reflect.Type) (reflect.Value, error) {
	if !value.IsValid() {
		if !canBeNil(argType) {
			return reflect.Value{}, fmt.Errorf("value is nil; should be of type %s", argType)
		}
		value = reflect.Zero(argType)
	}
	if value.Type().AssignableTo(argType) {
		return value, nil
	}
	if intLike(value.Kind()) && intLike(argType.Kind()) && value.Type().ConvertibleTo(argType) {
		return value.Convert(argType), nil
	}
	return reflect.Value{}, fmt.Errorf("value has type %s; should be %s", value.Type(), argType)
}

func intLike(k reflect.Kind) bool {
	switch k {
	case reflect.Int, reflect.Int8, reflect.Int16, reflect.Int32, reflect.Int64,
		reflect.Uint, reflect.Uint8, reflect.Uint16, reflect.Uint32, reflect.Uint64, reflect.Uintptr:
		return true
	}
	return false
}

func index(item reflect.Value, indexes ...reflect.Value) (reflect.Value, error) {
	item = indirectInterface(item)
	if !item.IsValid() {
		return reflect.Value{}, fmt.Errorf("index of untyped nil")
	}
	for _, index := range indexes {
		index = indirectInterface(index)
		var isNil bool
		if item, isNil = indirect(item); isNil {
			return reflect.Value{}, fmt.Errorf("index of nil pointer")
		}
		switch item.Kind() {
		case reflect.Array, reflect.Slice, reflect.String:
			x, err := indexArg(index, item.Len())
			if err != nil {
				return reflect.Value{}, err
			}
			if x == item.Len() {
				return reflect.Value{}, fmt.Errorf("index out of range: %d", x)
			}
			item = item.Index(x)
		case reflect.Map:
			index, err := prepareArg(index, item.Type().Key())
			if err != nil {
				return reflect.Value{}, err
			}
			if x := item.MapIndex(index); x.IsValid() {
				item = x
			} else {
				item = reflect.Zero(item.Type().Elem())
			}
		case reflect.Invalid:
			panic("unreachable")
		default:
			return reflect.Value{}, fmt.Errorf("can't index item of type %s", item.Type())
		}
	}
	return item, nil
}

func slice(item reflect.Value, indexes ...reflect.Value) (reflect.Value, error) {
	item = indirectInterface(item)
	if !item.IsValid() {
		return reflect.Value{}, fmt.Errorf("slice of untyped nil")
	}
	if len(indexes) > 3 {
		return reflect.Value{}, fmt.Errorf("too many slice indexes: %d", len(indexes))
	}
	var cap int
	switch item.Kind() {
	case reflect.String:
		if len(indexes) == 3 {
			return reflect.Value{}, fmt.Errorf("cannot 3-index slice a string")
		}
		cap = item.Len()
	case reflect.Array, reflect.Slice:
		cap = item.Cap()
	default:
		return reflect.Value{}, fmt.Errorf("can't slice item of type %s", item.Type())
	}
	idx := [3]int{0, item.Len()}
	for i, index := range indexes {
		x, err := indexArg(index, cap)
		if err != nil {
			return reflect.Value{}, err
		}
		idx[i] = x
	}
	if idx[0] > idx[1] {
		return reflect.Value{}, fmt.Errorf("invalid slice index: %d > %d", idx[0], idx[1])
	}
	if len(indexes) < 3 {
		return item.Slice(idx[0], idx[1]), nil
	}
	if idx[1] > idx[2] {
		return reflect.Value{}, fmt.Errorf("invalid slice index: %d > %d", idx[1], idx[2])
	}
	return item.Slice3(idx[0], idx[1], idx[2]), nil
}

func length(item reflect.Value) (int, error) {
	item, isNil := indirect(item)
	if isNil {
		return 0, fmt.Errorf("len of nil pointer")
	}
	switch item.Kind() {
	case reflect.Array, reflect.Chan, reflect.Map, reflect.Slice, reflect.String:
		return item.Len(), nil
	}
	return 0, fmt.Errorf("len of type %s", item.Type())
}

func call(fn reflect.Value, args ...reflect.Value) (reflect.Value, error) {
	fn = indirectInterface(fn)
	if !fn.IsValid() {
		return reflect.Value{}, fmt.Errorf("call of nil")
	}
	typ := fn.Type()
	if typ.Kind() != reflect.Func {
		return reflect.Value{}, fmt.Errorf("non-function of type %s", typ)
	}
	if !goodFunc(typ) {
		return reflect.Value{}, fmt.Errorf("function called with %d args; should be 1 or 2", typ.NumOut())
	}
	numIn := typ.NumIn()
	var dddType reflect.Type
	if typ.IsVariadic() {
		if len(args) < numIn-1 {
			return reflect.Value{}, fmt.Errorf("wrong number of args: got %d want at least %d", len(args), numIn-1)
		}
		dddType = typ.In(numIn - 1).Elem()
	} else if len(args) != numIn {
		return reflect.Value{}, fmt.Errorf("wrong number of args: got %d want %d", len(args), numIn)
	}
	argv := make([]reflect.Value, len(args))
	for i, arg := range args {
		arg = indirectInterface(arg)
		argType := dddType
		if !typ.IsVariadic() || i < numIn-1 {
			argType = typ.In(i)
		}
		var err error
		if argv[i], err = prepareArg(arg, argType); err != nil {
			return reflect.Value{}, fmt.Errorf("arg %d: %w", i, err)
		}
	}
	return safeCall(fn, argv)
}

// ---- comparison ----

var (
	errBadComparisonType = errors.New("invalid type for comparison")
	errBadComparison     = errors.New("incompatible types for comparison")
	errNoComparison      = errors.New("missing argument for comparison")
)

type kind int

const (
	invalidKind kind = iota
	boolKind
	complexKind
	intKind
	floatKind
	stringKind
	uintKind
)

func basicKind(v reflect.Value) (kind, error) {
	switch v.Kind() {
	case reflect.Bool:
		return boolKind, nil
	case reflect.Int, reflect.Int8, reflect.Int16, reflect.Int32, reflect.Int64:
		return intKind, nil
	case reflect.Uint, reflect.Uint8, reflect.Uint16, reflect.Uint32, reflect.Uint64, reflect.Uintptr:
		return uintKind, nil
	case reflect.Float32, reflect.Float64:
		return floatKind, nil
	case reflect.Complex64, reflect.Complex128:
		return complexKind, nil
	case reflect.String:
		return stringKind, nil
	}
	return invalidKind, errBadComparisonType
}

func isNilValue(v reflect.Value) bool {
	if !v.IsValid() {
		return true
	}
	switch v.Kind() {
	case reflect.Chan, reflect.Func, reflect.Interface, reflect.Map, reflect.Pointer, reflect.Slice:
		return v.IsNil()
	}
	return false
}

func eq(arg1 reflect.Value, arg2 ...reflect.Value) (bool, error) {
	arg1 = indirectInterface(arg1)
	if len(arg2) == 0 {
		return false, errNoComparison
	}
	k1, _ := basicKind(arg1)
	for _, arg := range arg2 {
		arg = indirectInterface(arg)
		k2, _ := basicKind(arg)
		truth := false
		if k1 != k2 {
			switch {
			case k1 == intKind && k2 == uintKind:
				truth = arg1.Int() >= 0 && uint64(arg1.Int()) == arg.Uint()
			case k1 == uintKind && k2 == intKind:
				truth = arg.Int() >= 0 && arg1.Uint() == uint64(arg.Int())
			default:
				if arg1.IsValid() && arg.IsValid() {
					return false, errBadComparison
				}
			}
		} else {
			switch k1 {
			case boolKind:
				truth = arg1.Bool() == arg.Bool()
			case complexKind:
				truth = arg1.Complex() == arg.Complex()
			case floatKind:
				truth = arg1.Float() == arg.Float()
			case intKind:
				truth = arg1.Int() == arg.Int()
			case stringKind:
				truth = arg1.String() == arg.String()
			case uintKind:
				truth = arg1.Uint() == arg.Uint()
			default:
				if !canCompare(arg1, arg) {
					return false, fmt.Errorf("non-comparable types %s: %v, %s: %v", arg1, arg1.Type(), arg.Type(), arg)
				}
				if isNilValue(arg1) || isNilValue(arg) {
					truth = isNilValue(arg) == isNilValue(arg1)
				} else {
					if !arg.Type().Comparable() {
						return false, fmt.Errorf("non-comparable type %s: %v", arg, arg.Type())
					}
					truth = arg1.Interface() == arg.Interface()
				}
			}
		}
		if truth {
			return true, nil
		}
	}
	return false, nil
}

func canCompare(v1, v2 reflect.Value) bool {
	k1, k2 := v1.Kind(), v2.Kind()
	if k1 == reflect.Invalid || k2 == reflect.Invalid {
		return true
	}
	return v1.Type() == v2.Type()
}

func ne(arg1, arg2 reflect.Value) (bool, error) {
	equal, err := eq(arg1, arg2)
	return !equal, err
}

func lt(arg1, arg2 reflect.Value) (bool, error) {
	arg1 = indirectInterface(arg1)
	k1, err := basicKind(arg1)
	if err != nil {
		return false, err
	}
	arg2 = indirectInterface(arg2)
	k2, err := basicKind(arg2)
	if err != nil {
		return false, err
	}
	truth := false
	if k1 != k2 {
		switch {
		case k1 == intKind && k2 == uintKind:
			truth = arg1.Int() < 0 || uint64(arg1.Int()) < arg2.Uint()
		case k1 == uintKind && k2 == intKind:
			truth = arg2.Int() >= 0 && arg1.Uint() < uint64(arg2.Int())
		default:
			return false, errBadComparison
		}
	} else {
		switch k1 {
		case boolKind, complexKind:
			return false, errBadComparisonType
		case floatKind:
			truth = arg1.Float() < arg2.Float()
		case intKind:
			truth = arg1.Int() < arg2.Int()
		case stringKind:
			truth = arg1.String() < arg2.String()
		case uintKind:
			truth = arg1.Uint() < arg2.Uint()
		}
	}
	return truth, nil
}

func le(arg1, arg2 reflect.Value) (bool, error) {
	lessThan, err := lt(arg1, arg2)
	if lessThan || err != nil {
		return lessThan, err
	}
	return eq(arg1, arg2)
}

func gt(arg1, arg2 reflect.Value) (bool, error) {
	lessOrEqual, err := le(arg1, arg2)
	if err != nil {
		return false, err
	}
	return !lessOrEqual, nil
}

func ge(arg1, arg2 reflect.Value) (bool, error) {
	lessThan, err := lt(arg1, arg2)
	if err != nil {
		return false, err
	}
	return !lessThan, nil
}

// ---- escapers ----

// HTMLEscapeString returns the escaped HTML equivalent of the plain text s.
func HTMLEscapeString(s string) string {
	if !strings.ContainsAny(s, "'\"&<>\000") {
		return s
	}
	var b strings.Builder
	HTMLEscape(&b, []byte(s))
	return b.String()
}

// HTMLEscape writes to w the escaped HTML equivalent of the plain text b.
func HTMLEscape(w io.Writer, b []byte) {
	last := 0
	for i, c := range b {
		var rep string
		switch c {
		case '\000':
			rep = "\uFFFD"
		case '"':
			rep = "&#34;"
		case '\'':
			rep = "&#39;"
		case '&':
			rep = "&amp;"
		case '<':
			rep = "&lt;"
		case '>':
			rep = "&gt;"
		default:
			continue
		}
		w.Write(b[last:i])
		io.WriteString(w, rep)
		last = i + 1
	}
	w.Write(b[last:])
}

// HTMLEscaper returns the escaped HTML equivalent of the textual representation of its arguments.
func HTMLEscaper(args ...any) string { return HTMLEscapeString(evalArgs(args)) }

func jsIsSpecial(r rune) bool {
	switch r {
	case '\\', '\'', '"', '<', '>', '&', '=':
		return true
	}
	return r < ' ' || utf8.RuneSelf <= r
}

const hexDigits = "0123456789ABCDEF"

// JSEscape writes to w the escaped JavaScript equivalent of the plain text b.
func JSEscape(w io.Writer, b []byte) {
	last := 0
	for i := 0; i < len(b); i++ {
		c := b[i]
		if !jsIsSpecial(rune(c)) {
			continue
		}
		w.Write(b[last:i])
		if c < utf8.RuneSelf {
			switch c {
			case '\\':
				io.WriteString(w, `\\`)
			case '\'':
				io.WriteString(w, `\'`)
			case '"':
				io.WriteString(w, `\"`)
			case '<':
				io.WriteString(w, `\u003C`)
			case '>':
				io.WriteString(w, `\u003E`)
			case '&':
				io.WriteString(w, `\u0026`)
			case '=':
				io.WriteString(w, `\u003D`)
			default:
				io.WriteString(w, `\u00`)
				w.Write([]byte{hexDigits[c>>4], hexDigits[c&0xF]})
			}
		} else {
			r, size := utf8.DecodeRune(b[i:])
			if unicode.IsPrint(r) {
				w.Write(b[i : i+size])
			} else {
				fmt.Fprintf(w, "\\u%04X", r)
			}
			i += size - 1
		}
		last = i + 1
	}
	w.Write(b[last:])
}

// JSEscapeString returns the escaped JavaScript equivalent of the plain text s.
func JSEscapeString(s string) string {
	if strings.IndexFunc(s, jsIsSpecial) < 0 {
		return s
	}
	var b strings.Builder
	JSEscape(&b, []byte(s))
	return b.String()
}

// JSEscaper returns the escaped JavaScript equivalent of the textual representation of its arguments.
func JSEscaper(args ...any) string { return JSEscapeString(evalArgs(args)) }

// URLQueryEscaper returns the escaped value of the textual representation of its arguments
// in a form suitable for embedding in a URL query.
func URLQueryEscaper(args ...any) string {
	s := evalArgs(args)
	var b strings.Builder
	for i := 0; i < len(s); i++ {
		c := s[i]
		switch {
		case c >= 'a' && c <= 'z' || c >= 'A' && c <= 'Z' || c >= '0' && c <= '9' || c == '-' || c == '_' || c == '.' || c == '~':
			b.WriteByte(c)
		case c == ' ':
			b.WriteByte('+')
		default:
			b.WriteByte('%')
			b.WriteByte(hexDigits[c>>4])
			b.WriteByte(hexDigits[c&0xF])
		}
	}
	return b.String()
}

func evalArgs(args []any) string {
	if len(args) == 1 {
		if s, ok := args[0].(string); ok {
			return s
		}
	}
	for i, arg := range args {
		a, ok := printableValue(reflect.ValueOf(arg))
		if ok {
			args[i] = a
		}
	}
	return fmt.Sprint(args...)
}
