// Package math: constants and functions of floating-point arithmetic.
package math

const (
	E       = 2.71828182845904523536028747135266249775724709369995957496696763
	Pi      = 3.14159265358979323846264338327950288419716939937510582097494459
	Phi     = 1.61803398874989484820458683436563811772030917980576286213544862
	Sqrt2   = 1.41421356237309504880168872420969807856967187537694807317667974
	SqrtE   = 1.64872127070012814684865078831848413244826432869403542427463613
	SqrtPi  = 1.77245385090551602729816748334114518279754945612238712821380779
	SqrtPhi = 1.27201964951406896425242246173749149171560804184009624861664038
	Ln2     = 0.693147180559945309417232121458176568075500134360255254120680009
	Log2E   = 1 / Ln2
	Ln10    = 2.30258509299404568401799145468436420760110148862877297603332790
	Log10E  = 1 / Ln10

	MaxFloat32             = 0x1p127 * (1 + (1 - 0x1p-23))
	SmallestNonzeroFloat32 = 0x1p-126 * 0x1p-23
	MaxFloat64             = 0x1p1023 * (1 + (1 - 0x1p-52))
	SmallestNonzeroFloat64 = 0x1p-1022 * 0x1p-52

	MaxInt    = 1<<(64-1) - 1
	MinInt    = -1 << (64 - 1)
	MaxInt8   = 1<<7 - 1
	MinInt8   = -1 << 7
	MaxInt16  = 1<<15 - 1
	MinInt16  = -1 << 15
	MaxInt32  = 1<<31 - 1
	MinInt32  = -1 << 31
	MaxInt64  = 1<<63 - 1
	MinInt64  = -1 << 63
	MaxUint   = 1<<64 - 1
	MaxUint8  = 1<<8 - 1
	MaxUint16 = 1<<16 - 1
	MaxUint32 = 1<<32 - 1
	MaxUint64 = 1<<64 - 1
)

func Sqrt(x float64) float64
func Exp(x float64) float64
func Exp2(x float64) float64
func Expm1(x float64) float64
func Log(x float64) float64
func Log2(x float64) float64
func Log10(x float64) float64
func Log1p(x float64) float64
func Floor(x float64) float64
func Ceil(x float64) float64
func Trunc(x float64) float64
func Round(x float64) float64
func RoundToEven(x float64) float64
func Abs(x float64) float64
func Sin(x float64) float64
func Cos(x float64) float64
func Tan(x float64) float64
func Asin(x float64) float64
func Acos(x float64) float64
func Atan(x float64) float64
func Atan2(y, x float64) float64
func Hypot(p, q float64) float64
func Mod(x, y float64) float64
func Remainder(x, y float64) float64
func Copysign(f, sign float64) float64
func Float64bits(f float64) uint64
func Float64frombits(b uint64) float64
func Float32bits(f float32) uint32
func Float32frombits(b uint32) float32
func Nextafter(x, y float64) float64
func Frexp(f float64) (frac float64, exp int)
func Ldexp(frac float64, exp int) float64
func Modf(f float64) (int float64, frac float64)
func Acosh(x float64) float64
func Asinh(x float64) float64
func Atanh(x float64) float64
func Erfc(x float64) float64
func FMA(x, y, z float64) float64
func J0(x float64) float64
func J1(x float64) float64
func Y0(x float64) float64
func Y1(x float64) float64
func jn(n int, x float64) float64
func yn(n int, x float64) float64
func Logb(x float64) float64
func Lgamma(x float64) (lgamma float64, sign int)
func Nextafter32(x, y float32) float32
func Erf(x float64) float64

func Inf(sign int) float64 {
	if sign >= 0 {
		return Float64frombits(0x7FF0000000000000)
	}
	return Float64frombits(0xFFF0000000000000)
}

func NaN() float64 { return Float64frombits(0x7FF8000000000001) }

func IsNaN(f float64) (is bool) { return f != f }

func IsInf(f float64, sign int) bool {
	return sign >= 0 && f > MaxFloat64 || sign <= 0 && f < -MaxFloat64
}

func Signbit(x float64) bool { return Float64bits(x)&(1<<63) != 0 }

func Max(x, y float64) float64 {
	switch {
	case IsInf(x, 1) || IsInf(y, 1):
		return Inf(1)
	case IsNaN(x) || IsNaN(y):
		return NaN()
	case x == 0 && x == y:
		if Signbit(x) {
			return y
		}
		return x
	}
	if x > y {
		return x
	}
	return y
}

func Min(x, y float64) float64 {
	switch {
	case IsInf(x, -1) || IsInf(y, -1):
		return Inf(-1)
	case IsNaN(x) || IsNaN(y):
		return NaN()
	case x == 0 && x == y:
		if Signbit(x) {
			return x
		}
		return y
	}
	if x < y {
		return x
	}
	return y
}

func Dim(x, y float64) float64 {
	v := x - y
	if v <= 0 {
		return 0
	}
	return v
}

func Jn(n int, x float64) float64 { return jn(n, x) }

func Yn(n int, x float64) float64 {
	if x < 0 || IsNaN(x) {
		return NaN()
	}
	return yn(n, x)
}

func Ilogb(x float64) int {
	switch {
	case x == 0:
		return MinInt32
	case IsNaN(x):
		return MaxInt32
	case IsInf(x, 0):
		return MaxInt32
	}
	return int(Logb(x))
}

// Pow10 returns 10**n: a product (or quotient) of two exact table entries, as Go computes it.
func Pow10(n int) float64 {
	switch {
	case 0 <= n && n <= 308:
		return pow10by32[n/32] * pow10small[n%32]
	case -323 <= n && n <= 0:
		return pow10negBy32[-n/32] / pow10small[-n%32]
	case n > 0:
		return Inf(1)
	}
	return 0
}

var pow10small = [32]float64{1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12,
	1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22, 1e23, 1e24, 1e25, 1e26, 1e27, 1e28,
	1e29, 1e30, 1e31}

var pow10by32 = [10]float64{1e0, 1e32, 1e64, 1e96, 1e128, 1e160, 1e192, 1e224, 1e256, 1e288}

var pow10negBy32 = [11]float64{1e-0, 1e-32, 1e-64, 1e-96, 1e-128, 1e-160, 1e-192, 1e-224, 1e-256,
	1e-288, 1e-320}

// Cbrt returns the cube root of x: a 5-bit guess from the exponent bits, a rational step to
// 23 bits, rounded up to 22 bits, then one Newton step (below 0.667 ulp, as Go computes it).
func Cbrt(x float64) float64 {
	const (
		bias       = 715094163 // (682-0.03306235651) * 2**20
		biasSub    = 696219795 // (664-0.03306235651) * 2**20, for subnormals scaled by 2**54
		c          = 5.42857142857142815906e-01  // 19/35
		d          = -7.05306122448979611050e-01 // -864/1225
		e          = 1.41428571428571436819e+00  // 99/70
		f          = 1.60714285714285720630e+00  // 45/28
		g          = 3.57142857142857150787e-01  // 5/14
		minNormal  = 2.22507385850720138309e-308 // 2**-1022
	)
	if x == 0 || IsNaN(x) || IsInf(x, 0) {
		return x
	}
	neg := x < 0
	if neg {
		x = -x
	}
	t := Float64frombits(Float64bits(x)/3 + bias<<32)
	if x < minNormal {
		t = float64(1<<54) * x
		t = Float64frombits(Float64bits(t)/3 + biasSub<<32)
	}
	r := t * t / x
	u := c + r*t
	t *= g + f/(u+e+d/u)
	t = Float64frombits(Float64bits(t)&(0xFFFFFFFFC<<28) + 1<<30)
	u = t * t // exact
	r = x / u
	w := t + t
	r = (r - t) / (w + r)
	t += t * r
	if neg {
		return -t
	}
	return t
}

// Sinh, Cosh and Tanh follow Go's evaluation over Exp: a rational approximation near zero,
// exponentials beyond.
func Sinh(x float64) float64 {
	const (
		p0 = -0.6307673640497716991184787251e+6
		p1 = -0.8991272022039509355398013511e+5
		p2 = -0.2894211355989563807284660366e+4
		p3 = -0.2630563213397497062819489e+2
		q0 = -0.6307673640497716991212077277e+6
		q1 = 0.1521517378790019070696485176e+5
		q2 = -0.173678953558233699533450911e+3
	)
	neg := x < 0
	if neg {
		x = -x
	}
	var v float64
	switch {
	case x > 21:
		v = Exp(x) * 0.5
	case x > 0.5:
		ex := Exp(x)
		v = (ex - 1/ex) * 0.5
	default:
		sq := x * x
		v = (((p3*sq+p2)*sq+p1)*sq + p0) * x
		v = v / (((sq+q2)*sq+q1)*sq + q0)
	}
	if neg {
		return -v
	}
	return v
}

func Cosh(x float64) float64 {
	x = Abs(x)
	if x > 21 {
		return Exp(x) * 0.5
	}
	ex := Exp(x)
	return (ex + 1/ex) * 0.5
}

var tanhP = [3]float64{-9.64399179425052238628e-1, -9.92877231001918586564e1, -1.61468768441708447952e3}
var tanhQ = [3]float64{1.12811678491632931402e2, 2.23548839060100448583e3, 4.84406305325125486048e3}

func Tanh(x float64) float64 {
	const maxLog = 8.8029691931113054295988e+01 // log(2**127)
	z := Abs(x)
	switch {
	case z > 0.5*maxLog:
		if x < 0 {
			return -1
		}
		return 1
	case z >= 0.625:
		s := Exp(2 * z)
		z = 1 - 2/(s+1)
		if x < 0 {
			z = -z
		}
	default:
		if x == 0 {
			return x
		}
		s := x * x
		z = x + x*s*((tanhP[0]*s+tanhP[1])*s+tanhP[2])/(((s+tanhQ[0])*s+tanhQ[1])*s+tanhQ[2])
	}
	return z
}

func isOddInt(x float64) bool {
	if Abs(x) >= 1<<53 {
		return false // every float this large is even
	}
	xi, xf := Modf(x)
	return xf == 0 && int64(xi)&1 == 1
}

// Pow returns x**y. The integer part of y is applied by repeated squaring on x's mantissa with
// the binary exponent kept apart, the fraction (folded into [-0.5, 0.5]) by Exp(yf*Log(x)):
// Go's own evaluation order, so results match Go's to the bit where Exp and Log do.
func Pow(x, y float64) float64 {
	switch {
	case y == 0 || x == 1:
		return 1
	case y == 1:
		return x
	case IsNaN(x) || IsNaN(y):
		return NaN()
	case x == 0:
		switch {
		case y < 0 && isOddInt(y):
			return Copysign(Inf(1), x)
		case y < 0:
			return Inf(1)
		case isOddInt(y):
			return x
		}
		return 0
	case IsInf(y, 0):
		switch {
		case x == -1:
			return 1
		case (Abs(x) < 1) == IsInf(y, 1):
			return 0
		}
		return Inf(1)
	case IsInf(x, 0):
		if IsInf(x, -1) {
			return Pow(1/x, -y) // as Pow(-0, -y)
		}
		if y < 0 {
			return 0
		}
		return Inf(1)
	case y == 0.5:
		return Sqrt(x)
	case y == -0.5:
		return 1 / Sqrt(x)
	}
	yi, yf := Modf(Abs(y))
	if yf != 0 && x < 0 {
		return NaN()
	}
	if yi >= 1<<63 {
		// an even power too large for anything but -1 not to overflow or vanish
		switch {
		case x == -1:
			return 1
		case (Abs(x) < 1) == (y > 0):
			return 0
		}
		return Inf(1)
	}
	mant, exp := 1.0, 0 // the result is mant * 2**exp
	if yf != 0 {
		if yf > 0.5 {
			yf--
			yi++
		}
		mant = Exp(yf * Log(x))
	}
	xm, xe := Frexp(x)
	for i := int64(yi); i != 0; i >>= 1 {
		if xe < -1<<12 || 1<<12 < xe {
			// the exponent is out of any float's range already: Ldexp gives 0 or Inf
			exp += xe
			break
		}
		if i&1 == 1 {
			mant *= xm
			exp += xe
		}
		xm *= xm
		xe <<= 1
		if xm < .5 {
			xm += xm
			xe--
		}
	}
	if y < 0 {
		mant = 1 / mant
		exp = -exp
	}
	return Ldexp(mant, exp)
}

func Sincos(x float64) (sin, cos float64) { return Sin(x), Cos(x) }

// Erfinv is the inverse of Erf, refined by Newton steps from a closed-form start.
func Erfinv(x float64) float64 {
	switch {
	case IsNaN(x) || x < -1 || x > 1:
		return NaN()
	case x == 1:
		return Inf(1)
	case x == -1:
		return Inf(-1)
	case x == 0:
		return x
	}
	w := -Log((1 - x) * (1 + x))
	a := 0.147
	t := 2/(Pi*a) - w/2
	y := Copysign(Sqrt(Sqrt(t*t+w/a)-t), x)
	for i := 0; i < 4; i++ {
		e := Erf(y) - x
		y -= e / (2 / SqrtPi * Exp(-y*y))
	}
	return y
}

func Erfcinv(x float64) float64 { return Erfinv(1 - x) }

// Gamma: Stirling's formula above 33, otherwise shifted into [2, 3) for a rational
// approximation, with Go's coefficients and order of operations.
var gamP = [...]float64{
	1.60119522476751861407e-04, 1.19135147006586384913e-03, 1.04213797561761569935e-02,
	4.76367800457137231464e-02, 2.07448227648435975150e-01, 4.94214826801497100753e-01,
	9.99999999999999996796e-01,
}

var gamQ = [...]float64{
	-2.31581873324120129819e-05, 5.39605580493303397842e-04, -4.45641913851797240494e-03,
	1.18139785222060435552e-02, 3.58236398605498653373e-02, -2.34591795718243348568e-01,
	7.14304917030273074085e-02, 1.00000000000000000320e+00,
}

var gamS = [...]float64{
	7.87311395793093628397e-04, -2.29549961613378126380e-04, -2.68132617805781232825e-03,
	3.47222221605458667310e-03, 8.33333333333482257126e-02,
}

// stirling returns Gamma(x) as a product of two factors, for 33 <= x <= 200.
func stirling(x float64) (float64, float64) {
	if x > 200 {
		return Inf(1), 1
	}
	const sqrtTwoPi, maxStirling = 2.506628274631000502417, 143.01608
	w := 1 / x
	w = 1 + w*((((gamS[0]*w+gamS[1])*w+gamS[2])*w+gamS[3])*w+gamS[4])
	y1 := Exp(x)
	y2 := 1.0
	if x > maxStirling { // Pow would overflow
		v := Pow(x, 0.5*x-0.25)
		y1, y2 = v, v/y1
	} else {
		y1 = Pow(x, x-0.5) / y1
	}
	return y1, sqrtTwoPi * w * y2
}

func Gamma(x float64) float64 {
	if x < 0 {
		if _, f := Modf(x); f == 0 {
			return NaN()
		}
	}
	switch {
	case IsInf(x, -1) || IsNaN(x):
		return NaN()
	case IsInf(x, 1):
		return Inf(1)
	case x == 0:
		if Signbit(x) {
			return Inf(-1)
		}
		return Inf(1)
	}
	q := Abs(x)
	p := Floor(q)
	if q > 33 {
		if x >= 0 {
			y1, y2 := stirling(x)
			return y1 * y2
		}
		sg := 1
		if int64(p)&1 == 0 {
			sg = -1
		}
		z := q - p
		if z > 0.5 {
			p++
			z = q - p
		}
		z = q * Sin(Pi*z)
		if z == 0 {
			return Inf(sg)
		}
		s1, s2 := stirling(q)
		az := Abs(z)
		if d := az * s1 * s2; IsInf(d, 0) {
			z = Pi / az / s1 / s2
		} else {
			z = Pi / d
		}
		return float64(sg) * z
	}
	z := 1.0
	for x >= 3 {
		x--
		z *= x
	}
	for x < 0 {
		if x > -1e-09 {
			return gammaSmall(x, z)
		}
		z /= x
		x++
	}
	for x < 2 {
		if x < 1e-09 {
			return gammaSmall(x, z)
		}
		z /= x
		x++
	}
	if x == 2 {
		return z
	}
	x -= 2
	p = (((((x*gamP[0]+gamP[1])*x+gamP[2])*x+gamP[3])*x+gamP[4])*x+gamP[5])*x + gamP[6]
	q = ((((((x*gamQ[0]+gamQ[1])*x+gamQ[2])*x+gamQ[3])*x+gamQ[4])*x+gamQ[5])*x+gamQ[6])*x + gamQ[7]
	return z * p / q
}

func gammaSmall(x, z float64) float64 {
	const euler = 0.57721566490153286060651209008240243104215933593992
	if x == 0 {
		return Inf(1)
	}
	return z / ((1 + euler*x) * x)
}
