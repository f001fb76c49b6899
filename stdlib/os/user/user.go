// Package user: accounts and groups of the local system.
package user

import (
	"fmt"
	"strconv"
	"sync"
	"syscall"
)

type User struct {
	Uid      string
	Gid      string
	Username string
	Name     string
	HomeDir  string
}

type Group struct {
	Gid  string
	Name string
}

type UnknownUserIdError int

func (e UnknownUserIdError) Error() string {
	return "user: unknown userid " + strconv.Itoa(int(e))
}

type UnknownUserError string

func (e UnknownUserError) Error() string {
	return "user: unknown user " + string(e)
}

type UnknownGroupIdError string

func (e UnknownGroupIdError) Error() string {
	return "group: unknown groupid " + string(e)
}

type UnknownGroupError string

func (e UnknownGroupError) Error() string {
	return "group: unknown group " + string(e)
}

func lookupUser(byName bool, name string, uid int) (found bool, id, gid, username, gecos, home string, errno int)
func lookupGroup(byName bool, name string, gid int) (found bool, id, gname string, errno int)
func groupList(name string, gid int) []string

func byUid(uid int) (*User, error) {
	found, id, gid, username, gecos, home, errno := lookupUser(false, "", uid)
	if errno != 0 {
		return nil, fmt.Errorf("user: lookup userid %d: %v", uid, syscall.Errno(errno))
	}
	if !found {
		return nil, UnknownUserIdError(uid)
	}
	return &User{Uid: id, Gid: gid, Username: username, Name: gecos, HomeDir: home}, nil
}

var (
	currentOnce sync.Once
	currentUser *User
	currentErr  error
)

func Current() (*User, error) {
	currentOnce.Do(func() { currentUser, currentErr = byUid(syscall.Getuid()) })
	if currentErr != nil {
		return nil, currentErr
	}
	u := *currentUser
	return &u, nil
}

func Lookup(username string) (*User, error) {
	found, id, gid, name, gecos, home, errno := lookupUser(true, username, 0)
	if errno != 0 {
		return nil, fmt.Errorf("user: lookup username %s: %v", username, syscall.Errno(errno))
	}
	if !found {
		return nil, UnknownUserError(username)
	}
	return &User{Uid: id, Gid: gid, Username: name, Name: gecos, HomeDir: home}, nil
}

func LookupId(uid string) (*User, error) {
	i, err := strconv.Atoi(uid)
	if err != nil {
		return nil, err
	}
	return byUid(i)
}

func LookupGroup(name string) (*Group, error) {
	found, id, gname, errno := lookupGroup(true, name, 0)
	if errno != 0 {
		return nil, fmt.Errorf("user: lookup groupname %s: %v", name, syscall.Errno(errno))
	}
	if !found {
		return nil, UnknownGroupError(name)
	}
	return &Group{Gid: id, Name: gname}, nil
}

func LookupGroupId(gid string) (*Group, error) {
	i, err := strconv.Atoi(gid)
	if err != nil {
		return nil, err
	}
	found, id, gname, errno := lookupGroup(false, "", i)
	if errno != 0 {
		return nil, fmt.Errorf("user: lookup groupid %s: %v", gid, syscall.Errno(errno))
	}
	if !found {
		return nil, UnknownGroupIdError(gid)
	}
	return &Group{Gid: id, Name: gname}, nil
}

func (u *User) GroupIds() ([]string, error) {
	gid, err := strconv.Atoi(u.Gid)
	if err != nil {
		return nil, err
	}
	ids := groupList(u.Username, gid)
	if ids == nil {
		return nil, fmt.Errorf("user: cannot list groups for %s", u.Username)
	}
	return ids, nil
}
