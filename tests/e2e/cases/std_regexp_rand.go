package main

import (
	"fmt"
	"math/rand"
	"regexp"
	"strings"
)

type mySrc struct{ n int64 }

func (s *mySrc) Int63() int64    { s.n += 7; return s.n }
func (s *mySrc) Seed(seed int64) { s.n = seed }

func main() {
	re := regexp.MustCompile(`(\w+)@(?P<host>\w+)\.com`)
	s := "ann@foo.com, bob@bar.com x"
	fmt.Println(re.MatchString(s), re.NumSubexp(), re.SubexpNames(), re.SubexpIndex("host"))
	fmt.Println(re.FindString(s), re.FindStringIndex(s), re.FindStringSubmatch(s))
	fmt.Println(re.FindAllString(s, -1), re.FindAllStringSubmatchIndex(s, 1))
	fmt.Println(re.ReplaceAllString(s, "<$2:$1>"), re.ReplaceAllString(s, "${host}x"))
	fmt.Println(re.ReplaceAllStringFunc(s, strings.ToUpper))
	fmt.Printf("%q\n", regexp.MustCompile(`\s*,\s*`).Split("a , b,c ,d", -1))
	fmt.Printf("%q %q\n", re.Find([]byte(s)), re.FindAllSubmatch([]byte(s), -1))
	fmt.Println(re.FindStringSubmatch("none") == nil, re.FindAllString("none", -1) == nil)
	_, err := regexp.Compile(`a(b`)
	fmt.Println(err)
	fmt.Printf("%T\n", err)
	fmt.Println(regexp.QuoteMeta("a.b*c"), re.String())
	ok, err := regexp.MatchString(`^\d+$`, "12345")
	fmt.Println(ok, err)
	fmt.Println(re.ReplaceAllLiteralString(s, "$1"))
	fmt.Println(string(re.ExpandString(nil, "$host-$1", s, re.FindStringSubmatchIndex(s))))
	fmt.Println(regexp.MustCompile(`a+`).LiteralPrefix())
	defer func() { fmt.Println("recovered:", recover()) }()
	r := rand.New(rand.NewSource(42))
	fmt.Println(r.Intn(100), r.Int63(), r.Float64(), r.Perm(5), r.NormFloat64(), r.ExpFloat64())
	rand.Seed(7)
	fmt.Println(rand.Intn(1000), rand.Int31n(50), rand.Uint32(), rand.Perm(0) != nil)
	a := []int{1, 2, 3, 4, 5}
	rand.Shuffle(len(a), func(i, j int) { a[i], a[j] = a[j], a[i] })
	fmt.Println(a)
	r2 := rand.New(&mySrc{})
	fmt.Println(r2.Intn(10), r2.Int63(), r2.Uint64())
	buf := make([]byte, 5)
	rand.Read(buf)
	fmt.Println(buf)
	regexp.MustCompile(`x(`)
}
