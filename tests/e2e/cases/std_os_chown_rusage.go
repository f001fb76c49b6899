package main

import (
	"fmt"
	"os"
	"os/exec"
	"syscall"
)

func main() {
	g, err := os.Getgroups()
	fmt.Println(len(g) >= 0, err)
	f, _ := os.CreateTemp("", "chown")
	defer os.Remove(f.Name())
	fmt.Println(f.Chown(os.Getuid(), os.Getgid()), f.Chown(-1, -1))
	f.Close()
	err = f.Chown(-1, -1)
	fmt.Println(err.(*os.PathError).Op, err.(*os.PathError).Err)
	var nf *os.File
	fmt.Println(nf.Chown(1, 1))
	cmd := exec.Command("sh", "-c", "i=0; while [ $i -lt 20000 ]; do i=$((i+1)); done")
	fmt.Println(cmd.Run())
	ps := cmd.ProcessState
	ru, ok := ps.SysUsage().(*syscall.Rusage)
	fmt.Println(ps.UserTime() > 0 || ps.SystemTime() > 0, ps.UserTime() >= 0, ok, ru.Maxrss > 0, ps.ExitCode())
	tv := syscall.NsecToTimeval(1500001)
	fmt.Println(tv, tv.Nano())
}
