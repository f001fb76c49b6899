package main

import (
	"bufio"
	"fmt"
	"os"
	"regexp"
	"sort"
	"strings"
	"text/tabwriter"
	"unicode"
)

type stat struct {
	word  string
	count int
	lines []int
}

func main() {
	sc := bufio.NewScanner(os.Stdin)
	stats := map[string]*stat{}
	lineNo := 0
	totalWords := 0
	longest := ""
	numRe := regexp.MustCompile(`\b\d+(\.\d+)?\b`)
	var nums []string
	for sc.Scan() {
		lineNo++
		line := sc.Text()
		nums = append(nums, numRe.FindAllString(line, -1)...)
		words := strings.FieldsFunc(line, func(r rune) bool { return !unicode.IsLetter(r) && r != '\'' })
		for _, w := range words {
			w = strings.ToLower(strings.Trim(w, "'"))
			if w == "" {
				continue
			}
			totalWords++
			s, ok := stats[w]
			if !ok {
				s = &stat{word: w}
				stats[w] = s
			}
			s.count++
			if len(s.lines) == 0 || s.lines[len(s.lines)-1] != lineNo {
				s.lines = append(s.lines, lineNo)
			}
			if len(w) > len(longest) || (len(w) == len(longest) && w < longest) {
				longest = w
			}
		}
	}
	if err := sc.Err(); err != nil {
		fmt.Fprintln(os.Stderr, err)
		os.Exit(1)
	}
	list := make([]*stat, 0, len(stats))
	for _, s := range stats {
		list = append(list, s)
	}
	sort.Slice(list, func(i, j int) bool {
		if list[i].count != list[j].count {
			return list[i].count > list[j].count
		}
		return list[i].word < list[j].word
	})
	tw := tabwriter.NewWriter(os.Stdout, 0, 8, 2, ' ', tabwriter.AlignRight|tabwriter.Debug)
	fmt.Fprintln(tw, "word\tcount\tlines\t")
	for i, s := range list {
		if i == 8 {
			break
		}
		fmt.Fprintf(tw, "%s\t%d\t%v\t\n", s.word, s.count, s.lines)
	}
	tw.Flush()
	tw = tabwriter.NewWriter(os.Stdout, 4, 4, 1, '.', 0)
	fmt.Fprintf(tw, "lines\t%d\nwords\t%d\nunique\t%d\nlongest word\t%s\n", lineNo, totalWords, len(stats), longest)
	tw.Flush()
	fmt.Println("numbers:", nums)
	re := regexp.MustCompile(`(?i)(\w+)@(\w+)\.com`)
	text := "mail Bob@Example.com or alice@test.com, not x@y.org"
	fmt.Println(re.FindAllStringSubmatch(text, -1))
	fmt.Println(re.ReplaceAllString(text, "<$2:$1>"))
	fmt.Println(re.FindStringIndex(text), re.NumSubexp(), re.MatchString("a@b.COM"))
	named := regexp.MustCompile(`(?P<key>\w+)=(?P<val>[^;]*)`)
	for _, m := range named.FindAllStringSubmatch("a=1;bb=two;c=", -1) {
		fmt.Printf("%s->%q ", m[named.SubexpIndex("key")], m[named.SubexpIndex("val")])
	}
	fmt.Println(named.SubexpNames())
	fmt.Println(regexp.MustCompile(`a+`).ReplaceAllStringFunc("baaac aa", strings.ToUpper))
	fmt.Println(regexp.MustCompile(`\s+`).Split("a  b \t c", -1))
	_, err := regexp.Compile(`a(b`)
	fmt.Println(err)
	fmt.Println(regexp.QuoteMeta("1+1=2?"))
	fmt.Printf("%q\n", regexp.MustCompile(`x*`).ReplaceAllString("abc", "-"))
}
