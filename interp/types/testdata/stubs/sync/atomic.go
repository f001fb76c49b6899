package atomic

import "unsafe"

type Value struct{ v interface{} }
type Int32 struct{ v int32 }
type Int64 struct{ v int64 }
type Uint32 struct{ v uint32 }
type Uint64 struct{ v uint64 }
type Bool struct{ v uint32 }

func AddInt32(addr *int32, delta int32) (new int32)
func AddInt64(addr *int64, delta int64) (new int64)
func AddUint32(addr *uint32, delta uint32) (new uint32)
func AddUint64(addr *uint64, delta uint64) (new uint64)
func AddUintptr(addr *uintptr, delta uintptr) (new uintptr)
func LoadInt32(addr *int32) (val int32)
func LoadInt64(addr *int64) (val int64)
func LoadUint32(addr *uint32) (val uint32)
func LoadUint64(addr *uint64) (val uint64)
func LoadPointer(addr *unsafe.Pointer) (val unsafe.Pointer)
func StoreInt32(addr *int32, val int32)
func StoreInt64(addr *int64, val int64)
func StoreUint32(addr *uint32, val uint32)
func StoreUint64(addr *uint64, val uint64)
func StorePointer(addr *unsafe.Pointer, val unsafe.Pointer)
func CompareAndSwapInt32(addr *int32, old, new int32) (swapped bool)
func CompareAndSwapInt64(addr *int64, old, new int64) (swapped bool)
func CompareAndSwapUint32(addr *uint32, old, new uint32) (swapped bool)
func SwapInt32(addr *int32, new int32) (old int32)
func (v *Value) Load() (val interface{})
func (v *Value) Store(val interface{})
func (x *Int32) Load() int32
func (x *Int32) Store(val int32)
func (x *Int32) Add(delta int32) (new int32)
func (x *Int64) Load() int64
func (x *Int64) Store(val int64)
func (x *Int64) Add(delta int64) (new int64)
func (x *Uint32) Load() uint32
func (x *Uint32) Add(delta uint32) (new uint32)
func (x *Uint64) Load() uint64
func (x *Uint64) Add(delta uint64) (new uint64)
func (x *Bool) Load() bool
func (x *Bool) Store(val bool)

func SwapUint32(addr *uint32, new uint32) (old uint32)
func SwapUint64(addr *uint64, new uint64) (old uint64)
func SwapInt64(addr *int64, new int64) (old int64)
func SwapPointer(addr *unsafe.Pointer, new unsafe.Pointer) (old unsafe.Pointer)
func CompareAndSwapUint64(addr *uint64, old, new uint64) (swapped bool)
func CompareAndSwapPointer(addr *unsafe.Pointer, old, new unsafe.Pointer) (swapped bool)
func LoadUintptr(addr *uintptr) (val uintptr)
func StoreUintptr(addr *uintptr, val uintptr)
func (v *Value) Swap(new interface{}) (old interface{})
func (v *Value) CompareAndSwap(old, new interface{}) (swapped bool)
func (x *Uint32) Store(val uint32)
func (x *Uint64) Store(val uint64)
func (x *Int32) CompareAndSwap(old, new int32) (swapped bool)
func (x *Int64) CompareAndSwap(old, new int64) (swapped bool)
