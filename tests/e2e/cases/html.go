package main

import (
	"fmt"
	"html"
)

func main() {
	for _, s := range []string{"", "plain", `<a href="x">Tom & 'Jerry'</a>`, "ünï & ☃"} {
		e := html.EscapeString(s)
		fmt.Printf("%q %q %v\n", s, e, html.UnescapeString(e) == s)
	}
	for _, s := range []string{
		"&amp;&lt;&gt;&quot;&#39;&apos;", "&amp", "&ampx", "&amp;x", "&ampamp;", "&notit;", "&notin;",
		"&AElig;&AElig&Aacute", "&NotEqualTilde;&nGt;&ThickSpace;", "&nosuch;", "&;", "&", "a&", "&&&",
		"&#65;&#x42;&#X43&#68", "&#", "&#;", "&#x;", "&#a", "&#xg", "&#0;", "&#128;&#x9F;", "&#xD800;",
		"&#x110000;", "&#1114111;", "&#x10FFFF;", "&#65a", "&#999999999999;",
		"x &copy 2026 &reg;&trade;", "&Lt;&LT;&lt", "&frac12;&frac12&frac", "&zwj;&zwnj;&nbsp;", "&#9731;&#x1F600;",
	} {
		fmt.Printf("%q %q\n", s, html.UnescapeString(s))
	}
}
