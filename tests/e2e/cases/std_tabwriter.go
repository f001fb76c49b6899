package main

import (
	"fmt"
	"os"
	"text/tabwriter"
)

func main() {
	w := tabwriter.NewWriter(os.Stdout, 0, 8, 1, ' ', 0)
	fmt.Fprintln(w, "name\tage\tcity")
	fmt.Fprintln(w, "alice\t30\tParis")
	fmt.Fprintln(w, "bob\t4\tSão Paulo")
	fmt.Fprintln(w, "no tabs here")
	fmt.Fprintln(w, "x\ty")
	w.Flush()
	w = tabwriter.NewWriter(os.Stdout, 5, 0, 2, '.', tabwriter.AlignRight|tabwriter.Debug)
	fmt.Fprintln(w, "a\tbbb\tc\t")
	fmt.Fprintln(w, "aaaa\tb\tccccc\t")
	fmt.Fprint(w, "\f1\t22\t\n")
	w.Flush()
	w = tabwriter.NewWriter(os.Stdout, 0, 4, 0, '\t', tabwriter.TabIndent|tabwriter.DiscardEmptyColumns)
	fmt.Fprintln(w, "\tindented\tx")
	fmt.Fprintln(w, "\t\tdeeper")
	fmt.Fprint(w, "tail without newline")
	w.Flush()
	fmt.Println()
	w = tabwriter.NewWriter(os.Stdout, 0, 8, 1, '-', tabwriter.FilterHTML|tabwriter.StripEscape)
	fmt.Fprintln(w, "<b>bold</b>\t&amp;\tz")
	fmt.Fprintln(w, "\xffesc\taped\xff\tq\tr")
	fmt.Fprintln(w, "plain\tp\tz")
	w.Flush()
}
