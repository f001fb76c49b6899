// The sqlzk helpers and database/sql share one *sql.DB: a handle from either side works with the
// other's functions and methods.
package main

import (
	"database/sql"
	"fmt"
	"os"
	"path/filepath"
	"time"

	"sqlzk"
)

func main() {
	dir, err := os.MkdirTemp("", "db_sqlzk")
	if err != nil {
		panic(err)
	}
	defer os.RemoveAll(dir)
	path := filepath.Join(dir, "t.db")
	db, err := sqlzk.ConnectDB("sqlite3", path)
	fmt.Printf("%T %v\n", db, err)
	var _ *sql.DB = db
	_, err = db.Exec("create table t(name text, n integer, at datetime)")
	fmt.Println(err)
	id, n, err := sqlzk.ExecV(db, "insert into t(name, n) values(?, ?)", "a'b", 1)
	fmt.Println(id, n, err)
	res, err := db.Exec("insert into t values(?, ?, ?)", nil, 2, time.Unix(1577923200, 0))
	fmt.Println(err)
	affected, _ := res.RowsAffected()
	fmt.Println(affected)

	rows, err := sqlzk.QueryDBNS(db, "select name, n from t order by n")
	fmt.Println(rows, err)
	empty, err := sqlzk.QueryDBS(db, "select name from t where n > 5")
	fmt.Println(len(empty), err)
	_, err = sqlzk.QueryDBS(db, "select from t")
	fmt.Println(err)

	var at time.Time
	var name sql.NullString
	fmt.Println(db.QueryRow("select name, at from t where n = 2").Scan(&name, &at), name, at.Unix())
	fmt.Println(db.QueryRow("select name from t where n = 9").Scan(&name) == sql.ErrNoRows)

	tx, err := db.Begin()
	fmt.Println(err)
	tx.Exec("update t set n = n + 10")
	fmt.Println(tx.Commit())
	fmt.Println(sqlzk.QueryDBCount(db, "select count(*) from t where n > 10"))

	// A DB from sql.Open in the sqlzk helpers.
	db2, _ := sql.Open("sqlite3", path)
	fmt.Println(sqlzk.QueryDBString(db2, "select name from t where n = ?", 11))
	fmt.Println(db.Close(), db2.Close())
	_, _, err = sqlzk.ExecV(db, "select 1")
	fmt.Println(err != nil)
}
