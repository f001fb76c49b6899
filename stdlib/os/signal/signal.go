// Package signal: delivery of incoming signals to channels.
package signal

import (
	"context"
	"os"
	"sync"
	"syscall"
)

func enableSignal(sig int)
func disableSignal(sig int)
func ignoreSignal(sig int)
func signalIgnored(sig int) bool
func signalRecv() int

const numSig = 65

// The signals that Notify without arguments relays.
var allSignals = []int{1, 2, 3, 10, 12, 14, 15, 28}

type handler struct {
	mask [numSig]bool
}

// Ignored's answers: as at start, set by Ignore, cleared by Notify.
var ignoredSig [numSig]bool

func init() {
	for n := 1; n < 32; n++ {
		ignoredSig[n] = signalIgnored(n)
	}
}

var state struct {
	sync.Mutex
	handlers map[chan<- os.Signal]*handler
	refs     [numSig]int64
	watching bool
}

func signum(sig os.Signal) int {
	if s, ok := sig.(syscall.Signal); ok && int(s) > 0 && int(s) < numSig {
		return int(s)
	}
	return -1
}

func listOrAll(sigs []os.Signal) []int {
	if len(sigs) == 0 {
		return allSignals
	}
	var out []int
	for _, s := range sigs {
		if n := signum(s); n >= 0 {
			out = append(out, n)
		}
	}
	return out
}

func watch() {
	for {
		n := signalRecv()
		if n <= 0 {
			return
		}
		sig := syscall.Signal(n)
		state.Lock()
		for c, h := range state.handlers {
			if h.mask[n] {
				select {
				case c <- sig:
				default:
				}
			}
		}
		state.Unlock()
	}
}

func Notify(c chan<- os.Signal, sig ...os.Signal) {
	if c == nil {
		panic("os/signal: Notify using nil channel")
	}
	state.Lock()
	defer state.Unlock()
	if state.handlers == nil {
		state.handlers = make(map[chan<- os.Signal]*handler)
	}
	h := state.handlers[c]
	if h == nil {
		h = new(handler)
		state.handlers[c] = h
	}
	if !state.watching {
		state.watching = true
		go watch()
	}
	for _, n := range listOrAll(sig) {
		ignoredSig[n] = false
		if !h.mask[n] {
			h.mask[n] = true
			if state.refs[n] == 0 {
				enableSignal(n)
			}
			state.refs[n]++
		}
	}
}

func Stop(c chan<- os.Signal) {
	state.Lock()
	defer state.Unlock()
	h := state.handlers[c]
	if h == nil {
		return
	}
	delete(state.handlers, c)
	for n := range h.mask {
		if h.mask[n] {
			state.refs[n]--
			if state.refs[n] == 0 {
				disableSignal(n)
			}
		}
	}
}

// cancel drops sigs from every channel and sets their action with action.
func cancel(sigs []os.Signal, action func(int), ignore bool) {
	state.Lock()
	defer state.Unlock()
	for _, n := range listOrAll(sigs) {
		for _, h := range state.handlers {
			h.mask[n] = false
		}
		state.refs[n] = 0
		action(n)
		if ignore {
			ignoredSig[n] = true
		}
	}
}

func Ignore(sig ...os.Signal) { cancel(sig, ignoreSignal, true) }

func Reset(sig ...os.Signal) { cancel(sig, disableSignal, false) }

func Ignored(sig os.Signal) bool {
	n := signum(sig)
	state.Lock()
	defer state.Unlock()
	return n >= 0 && ignoredSig[n]
}

type signalCtx struct {
	context.Context
	cancel  context.CancelFunc
	signals []os.Signal
	ch      chan os.Signal
}

func (c *signalCtx) stop() {
	c.cancel()
	Stop(c.ch)
}

func (c *signalCtx) String() string {
	s := "signal.NotifyContext(" + contextName(c.Context)
	if len(c.signals) != 0 {
		s += ", ["
		for i, sig := range c.signals {
			if i > 0 {
				s += " "
			}
			s += sig.String()
		}
		s += "]"
	}
	return s + ")"
}

func contextName(c context.Context) string {
	s, ok := c.(interface{ String() string })
	if !ok {
		return "context"
	}
	name := s.String()
	const suffix = ".WithCancel"
	if len(name) >= len(suffix) && name[len(name)-len(suffix):] == suffix {
		name = name[:len(name)-len(suffix)]
	}
	return name
}

func NotifyContext(parent context.Context, signals ...os.Signal) (ctx context.Context, stop context.CancelFunc) {
	ctx, cancel := context.WithCancel(parent)
	c := &signalCtx{Context: ctx, cancel: cancel, signals: signals}
	c.ch = make(chan os.Signal, 1)
	Notify(c.ch, c.signals...)
	if ctx.Err() == nil {
		go func() {
			select {
			case <-c.ch:
				c.cancel()
			case <-c.Done():
			}
		}()
	}
	return c, c.stop
}
