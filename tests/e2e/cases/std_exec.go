package main

import (
	"errors"
	"fmt"
	"io"
	"os"
	"os/exec"
	"strings"
)

func main() {
	out, err := exec.Command("echo", "hello", "world").Output()
	fmt.Printf("%q %v\n", out, err)
	out, err = exec.Command("sh", "-c", "echo out; echo err >&2; exit 3").CombinedOutput()
	fmt.Printf("%q %v\n", out, err)
	var ee *exec.ExitError
	fmt.Println(errors.As(err, &ee), ee.ExitCode())
	_, err = exec.Command("sh", "-c", "echo oops >&2; exit 1").Output()
	if ee, ok := err.(*exec.ExitError); ok {
		fmt.Printf("%q %v %d\n", ee.Stderr, ee.Success(), ee.ExitCode())
	}
	err = exec.Command("no-such-command-zerl").Run()
	fmt.Println(err, errors.Is(err, exec.ErrNotFound))
	err = exec.Command("/no/such/path").Run()
	fmt.Println(err)
	cmd := exec.Command("tr", "a-z", "A-Z")
	cmd.Stdin = strings.NewReader("shout\n")
	cmd.Stdout = os.Stdout
	fmt.Println(cmd.Run())
	cmd = exec.Command("sh", "-c", "pwd; echo $ZV")
	cmd.Dir = "/"
	cmd.Env = []string{"ZV=1"}
	out, err = cmd.Output()
	fmt.Printf("%q %v\n", out, err)
	cmd = exec.Command("cat")
	w, _ := cmd.StdinPipe()
	r, _ := cmd.StdoutPipe()
	cmd.Start()
	io.WriteString(w, "through pipes")
	w.Close()
	b, _ := io.ReadAll(r)
	fmt.Println(string(b), cmd.Wait())
	err = exec.Command("sh", "-c", "kill -9 $$").Run()
	fmt.Println(err)
	p, err := exec.LookPath("sh")
	fmt.Println(p != "", err)
	fmt.Println(exec.Command("/bin/ls", "-l").String())
}
