// math/big Int: parsing, arithmetic with Go's two division conventions, bits, powers, gcd,
// roots and primes over a table of operands.
package main

import (
	"encoding/json"
	"fmt"
	"math/big"
	"math/rand"
)

func mustInt(s string) *big.Int {
	z, ok := new(big.Int).SetString(s, 0)
	if !ok {
		panic("bad " + s)
	}
	return z
}

func main() {
	// SetString: bases, prefixes, underscores, signs and invalid forms.
	for _, c := range []struct {
		s    string
		base int
	}{
		{"0", 0}, {"-0", 0}, {"+17", 0}, {"0x_dead_BEEF", 0}, {"0b1011", 0}, {"0o777", 0}, {"0777", 0},
		{"0_7", 0}, {"1_000_000", 0}, {"08", 0}, {"0x", 0}, {"_1", 0}, {"1__0", 0}, {"1_", 0}, {"", 0},
		{"-", 0}, {"12a", 10}, {"zz", 36}, {"ZZ", 36}, {"zZ", 62}, {"Zz", 62}, {"1_0", 10}, {"ff", 16},
		{"0xff", 16}, {"123456789012345678901234567890123456789", 10}, {" 1", 10}, {"1 ", 10},
	} {
		z, ok := new(big.Int).SetString(c.s, c.base)
		fmt.Printf("SetString(%q, %d) = %v %v\n", c.s, c.base, z, ok)
	}

	vals := []string{"0", "1", "-1", "7", "-7", "12345678901234567890", "-98765432109876543210987654321",
		"0x10000000000000000", "-0x10000000000000000"}
	for _, xs := range vals {
		for _, ys := range vals {
			x, y := mustInt(xs), mustInt(ys)
			fmt.Printf("%v %v: + %v - %v * %v cmp %d cmpabs %d", x, y, new(big.Int).Add(x, y),
				new(big.Int).Sub(x, y), new(big.Int).Mul(x, y), x.Cmp(y), x.CmpAbs(y))
			if y.Sign() != 0 {
				q, r := new(big.Int).QuoRem(x, y, new(big.Int))
				d, m := new(big.Int).DivMod(x, y, new(big.Int))
				fmt.Printf(" quo %v rem %v div %v mod %v", q, r, d, m)
				fmt.Printf(" %v %v %v %v", new(big.Int).Quo(x, y), new(big.Int).Rem(x, y),
					new(big.Int).Div(x, y), new(big.Int).Mod(x, y))
			}
			fmt.Printf(" and %v or %v xor %v andnot %v\n", new(big.Int).And(x, y), new(big.Int).Or(x, y),
				new(big.Int).Xor(x, y), new(big.Int).AndNot(x, y))
		}
	}

	// Aliasing: the receiver is also an operand.
	a := big.NewInt(10)
	a.Add(a, a)
	a.Mul(a, a)
	a.Sub(a, big.NewInt(1))
	b := big.NewInt(-7)
	b.Mod(b, big.NewInt(3))
	c := big.NewInt(3)
	c.Div(big.NewInt(-7), c)
	fmt.Println("alias", a, b, c)

	// Bits, shifts and conversions.
	for _, xs := range vals {
		x := mustInt(xs)
		fmt.Printf("%v: neg %v not %v lsh %v rsh1 %v rsh70 %v bitlen %d tz %d bit0 %d bit3 %d bit100 %d",
			x, new(big.Int).Neg(x), new(big.Int).Not(x), new(big.Int).Lsh(x, 65), new(big.Int).Rsh(x, 1),
			new(big.Int).Rsh(x, 70), x.BitLen(), x.TrailingZeroBits(), x.Bit(0), x.Bit(3), x.Bit(100))
		fmt.Printf(" set5 %v clr0 %v int64 %d uint64 %d isint64 %v isuint64 %v bytes %x sign %d abs %v\n",
			new(big.Int).SetBit(x, 5, 1), new(big.Int).SetBit(x, 0, 0), x.Int64(), x.Uint64(), x.IsInt64(),
			x.IsUint64(), x.Bytes(), x.Sign(), new(big.Int).Abs(x))
	}
	fmt.Println(new(big.Int).SetInt64(-1<<63).IsInt64(), new(big.Int).SetUint64(1<<63).IsInt64(),
		new(big.Int).SetUint64(1<<64-1), new(big.Int).SetBytes([]byte{0, 0, 1, 2}),
		big.NewInt(258).FillBytes(make([]byte, 4)), new(big.Int).SetBits([]big.Word{1, 2, 0}), big.NewInt(5).Bits())

	// Text in every kind of base.
	x := mustInt("-123456789012345678901234567890")
	for _, base := range []int{2, 8, 10, 16, 36, 37, 62} {
		fmt.Println(base, x.Text(base), string(x.Append([]byte("n="), base)))
	}
	var nilInt *big.Int
	fmt.Println(nilInt.String(), nilInt.Text(10))

	// Exp with and without modulus, negative bases and exponents.
	for _, c := range [][3]string{
		{"2", "100", ""}, {"-2", "3", ""}, {"3", "-2", ""}, {"0", "0", ""}, {"3", "0", "1"}, {"3", "1", "1"},
		{"4", "13", "497"}, {"-4", "13", "497"}, {"-4", "12", "497"}, {"4", "13", "-497"}, {"3", "-1", "7"},
		{"-3", "-1", "7"}, {"-3", "-3", "7"}, {"2", "-1", "4"}, {"7", "0", "5"}, {"2", "12345678901234567890", "1000000007"},
		{"123456789", "1", "1000"}, {"-5", "1", "3"},
	} {
		var m *big.Int
		if c[2] != "" {
			m = mustInt(c[2])
		}
		fmt.Println("exp", c, new(big.Int).Exp(mustInt(c[0]), mustInt(c[1]), m))
	}

	// GCD with cofactors; ModInverse; Jacobi; ModSqrt.
	for _, c := range [][2]string{{"0", "0"}, {"0", "5"}, {"-5", "0"}, {"12", "18"}, {"-12", "18"}, {"12", "-18"},
		{"5", "5"}, {"3", "2"}, {"2", "3"}, {"18", "6"}, {"6", "18"}, {"240", "46"}, {"-240", "-46"},
		{"123456789012345678901234567890", "987654321098765432109876543210"}, {"1", "1"}, {"17", "1"}} {
		a, b := mustInt(c[0]), mustInt(c[1])
		u, v := new(big.Int), new(big.Int)
		g := new(big.Int).GCD(u, v, a, b)
		fmt.Println("gcd", a, b, g, u, v, new(big.Int).GCD(nil, nil, a, b), new(big.Int).GCD(nil, v, a, b), v)
	}
	for _, c := range [][2]int64{{3, 11}, {10, 17}, {-3, 11}, {4, 8}, {0, 7}, {1, 1}, {5, 1}, {7, -11}, {1, 0}, {2, 0}} {
		fmt.Println("inv", c, new(big.Int).ModInverse(big.NewInt(c[0]), big.NewInt(c[1])))
	}
	for _, c := range [][2]int64{{2, 7}, {3, 7}, {-1, 5}, {1001, 9907}, {19, 45}, {8, 21}, {5, -21}, {-5, -21}, {0, 3}} {
		fmt.Println("jacobi", c, big.Jacobi(big.NewInt(c[0]), big.NewInt(c[1])))
	}
	for _, p := range []int64{7, 13, 17, 41, 113, 10009, 65537} {
		for _, v := range []int64{0, 2, 3, 5, 10, -3, 100} {
			fmt.Print(" ", new(big.Int).ModSqrt(big.NewInt(v), big.NewInt(p)))
		}
		fmt.Println(" sqrtmod", p)
	}

	// Roots, ranges, binomials, primes.
	for _, s := range []string{"0", "1", "15", "16", "17", "99999999999999999999999999999999"} {
		fmt.Print(new(big.Int).Sqrt(mustInt(s)), " ")
	}
	fmt.Println()
	for _, c := range [][2]int64{{1, 20}, {5, 4}, {-3, 3}, {-5, -2}, {-6, -2}, {10, 10}} {
		fmt.Print(new(big.Int).MulRange(c[0], c[1]), " ")
	}
	fmt.Println()
	for _, c := range [][2]int64{{10, 3}, {100, 50}, {5, 0}, {5, 5}, {5, 6}, {0, 0}, {60, 59}} {
		fmt.Print(new(big.Int).Binomial(c[0], c[1]), " ")
	}
	fmt.Println()
	for _, s := range []string{"-7", "0", "1", "2", "3", "4", "61", "63", "91", "561", "1000000007",
		"2305843009213693951", "2305843009213693953", "170141183460469231731687303715884105727",
		"170141183460469231731687303715884105729"} {
		fmt.Print(mustInt(s).ProbablyPrime(10), mustInt(s).ProbablyPrime(0), " ")
	}
	fmt.Println()

	// Rand follows math/rand's stream.
	rnd := rand.New(rand.NewSource(42))
	lim := mustInt("1000000000000000000000000000000")
	for i := 0; i < 4; i++ {
		fmt.Print(new(big.Int).Rand(rnd, lim), " ", new(big.Int).Rand(rnd, big.NewInt(100)), " ")
	}
	fmt.Println(new(big.Int).Rand(rnd, big.NewInt(0)), new(big.Int).Rand(rnd, big.NewInt(-5)))

	// Text and JSON forms.
	j, _ := json.Marshal(map[string]*big.Int{"a": mustInt("-123456789012345678901234567890"), "b": nil})
	fmt.Println(string(j))
	var dst struct{ N *big.Int }
	fmt.Println(json.Unmarshal([]byte(`{"N": 340282366920938463463374607431768211456}`), &dst), dst.N)
	fmt.Println(json.Unmarshal([]byte(`{"N": 1.5}`), &dst))
	t, _ := mustInt("0x7f").MarshalText()
	fmt.Println(string(t), new(big.Int).UnmarshalText([]byte("0b101")), new(big.Int).UnmarshalText([]byte("x")))

	// fmt.Sscan and Sscanf into *big.Int.
	var s1, s2, s3 big.Int
	n, err := fmt.Sscan("  -123456789012345678901234567890 0x_ff 077", &s1, &s2, &s3)
	fmt.Println(n, err, &s1, &s2, &s3)
	n, err = fmt.Sscanf("ff 101 12z", "%x %b %d", &s1, &s2, &s3)
	fmt.Println(n, err, &s1, &s2, &s3)
	n, err = fmt.Sscan("abc", &s1)
	fmt.Println(n, err)
}
