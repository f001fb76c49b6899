package list

type Element struct {
	next, prev *Element
	list       *List
	Value      interface{}
}
type List struct {
	root Element
	len  int
}

func New() *List
func (e *Element) Next() *Element
func (e *Element) Prev() *Element
func (l *List) Init() *List
func (l *List) Len() int
func (l *List) Front() *Element
func (l *List) Back() *Element
func (l *List) Remove(e *Element) interface{}
func (l *List) PushFront(v interface{}) *Element
func (l *List) PushBack(v interface{}) *Element
func (l *List) InsertBefore(v interface{}, mark *Element) *Element
func (l *List) InsertAfter(v interface{}, mark *Element) *Element
func (l *List) MoveToFront(e *Element)
func (l *List) MoveToBack(e *Element)
