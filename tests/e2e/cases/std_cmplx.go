package main

import (
	"fmt"
	"math/cmplx"
)

func main() {
	for _, z := range []complex128{0, 1, -1, 1i, -4, 3 + 4i, -2.5 - 0.5i, complex(1e300, 1e300)} {
		r, th := cmplx.Polar(z)
		fmt.Printf("%.6g: abs=%.6g sqrt=%.6g exp=%.6g log=%.6g sin=%.6g cos=%.6g tan=%.6g asin=%.6g acos=%.6g atan=%.6g sinh=%.6g tanh=%.6g pow=%.6g polar=%.6g,%.6g rect=%.6g conj=%v\n",
			z, cmplx.Abs(z), cmplx.Sqrt(z), cmplx.Exp(z), cmplx.Log(z), cmplx.Sin(z), cmplx.Cos(z), cmplx.Tan(z), cmplx.Asin(z), cmplx.Acos(z), cmplx.Atan(z),
			cmplx.Sinh(z), cmplx.Tanh(z), cmplx.Pow(z, 2+1i), r, th, cmplx.Rect(r, th), cmplx.Conj(z))
	}
	fmt.Println(cmplx.IsNaN(cmplx.NaN()), cmplx.IsInf(cmplx.Inf()), cmplx.IsNaN(cmplx.Inf()), cmplx.Pow(0, -1), cmplx.Pow(0, 0), cmplx.Log10(100), cmplx.Phase(-1))
	fmt.Printf("%.6g %.6g %.6g %.6g\n", cmplx.Acosh(2+1i), cmplx.Asinh(0.5+2i), cmplx.Atanh(0.3-0.2i), cmplx.Cot(1+1i))
}
