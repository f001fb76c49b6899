package main

import (
	"fmt"
	"os"
	"os/user"
	"reflect"
	"strconv"
)

func main() {
	for _, name := range []string{"root", "daemon", "nobody", "no-such-user-zz", ""} {
		u, err := user.Lookup(name)
		fmt.Printf("Lookup(%q) %+v %v\n", name, u, err)
	}
	for _, id := range []string{"0", "1", "65534", "1999999", "x1", "-1"} {
		u, err := user.LookupId(id)
		fmt.Printf("LookupId(%q) %+v %v\n", id, u, err)
	}
	for _, name := range []string{"root", "nogroup", "no-such-group-zz"} {
		g, err := user.LookupGroup(name)
		fmt.Printf("LookupGroup(%q) %+v %v\n", name, g, err)
	}
	for _, id := range []string{"0", "65534", "1999999", "abc"} {
		g, err := user.LookupGroupId(id)
		fmt.Printf("LookupGroupId(%q) %+v %v\n", id, g, err)
	}
	root, _ := user.Lookup("root")
	ids, err := root.GroupIds()
	fmt.Println(ids, err)
	cur, err := user.Current()
	byId, _ := user.LookupId(strconv.Itoa(os.Getuid()))
	fmt.Println(err, reflect.DeepEqual(cur, byId), cur.Uid == strconv.Itoa(os.Getuid()))
	cur.Name = "changed"
	again, _ := user.Current()
	fmt.Println(again.Name != "changed")
	var e error = user.UnknownUserIdError(42)
	fmt.Println(e, user.UnknownGroupIdError("7"), user.UnknownGroupError("g"), user.UnknownUserError("u"))
}
