// database/sql on SQLite: texts and values, NULLs, an empty result, ErrNoRows, a syntax error,
// transactions, prepared statements and Scan's conversions and errors.
package main

import (
	"database/sql"
	"database/sql/driver"
	"errors"
	"fmt"
	"os"
	"path/filepath"

	_ "github.com/mattn/go-sqlite3"
)

type Name string
type Blob []byte

// A Scanner and Valuer of the script's own: a text stored upper-cased.
type Upper struct{ s string }

func (u *Upper) Scan(src interface{}) error {
	b, ok := src.([]byte)
	if s, isText := src.(string); isText {
		b, ok = []byte(s), true
	}
	if !ok {
		return errors.New("upper: not a text")
	}
	u.s = "<" + string(b) + ">"
	return nil
}

func (u Upper) Value() (driver.Value, error) { return "U:" + u.s, nil }

func main() {
	dir, err := os.MkdirTemp("", "db_sql")
	if err != nil {
		panic(err)
	}
	defer os.RemoveAll(dir)
	db, err := sql.Open("sqlite3", filepath.Join(dir, "t.db"))
	fmt.Println(err, db.Ping())
	_, err = db.Exec("create table t(id integer primary key, name text, score real, note text)")
	fmt.Println(err)
	res, err := db.Exec("insert into t(name, score, note) values(?, ?, ?)", "ann 'o", 1.5, nil)
	id, _ := res.LastInsertId()
	n, _ := res.RowsAffected()
	fmt.Println(id, n, err)
	db.Exec("insert into t(name, score, note) values(?, ?, ?)", "bob", int8(2), sql.NullString{String: "x", Valid: true})

	rows, err := db.Query("select id, name, score, note from t order by id")
	cols, _ := rows.Columns()
	fmt.Println(cols, err)
	for rows.Next() {
		var id int
		var name string
		var score float64
		var note sql.NullString
		err := rows.Scan(&id, &name, &score, &note)
		fmt.Println(id, name, score, note, err)
	}
	fmt.Println(rows.Err(), rows.Close())

	empty, _ := db.Query("select name from t where id > 10")
	fmt.Println(empty.Next(), empty.Err())

	var s string
	fmt.Println(db.QueryRow("select name from t where id = ?", 99).Scan(&s) == sql.ErrNoRows)
	fmt.Println(db.QueryRow("select name from t where id = ?", 99).Scan(&s))
	fmt.Println(db.QueryRow("select note from t where id = 1").Scan(&s))
	var v interface{}
	fmt.Println(db.QueryRow("select note from t where id = 1").Scan(&v), v)
	_, err = db.Exec("selec 1")
	fmt.Println(err)
	_, err = db.Query("select nope from t")
	fmt.Println(err)
	fmt.Println(db.QueryRow("select from").Scan(&s))

	// A rolled-back transaction, then a committed one with a prepared statement.
	tx, _ := db.Begin()
	tx.Exec("insert into t(name) values('tx')")
	var c int
	tx.QueryRow("select count(*) from t").Scan(&c)
	fmt.Println(c, tx.Rollback(), tx.Commit() == sql.ErrTxDone)
	_, err = tx.Exec("select 1")
	fmt.Println(err)
	db.QueryRow("select count(*) from t").Scan(&c)
	fmt.Println(c)
	tx, _ = db.Begin()
	st, _ := tx.Prepare("insert into t(name, score) values(?, ?)")
	st.Exec("cy", float32(0.5))
	st.Exec("di", uint16(7))
	fmt.Println(tx.Commit(), st.Close())

	st, err = db.Prepare("select name from t where score > ? order by id")
	r2, _ := st.Query(1.8)
	for r2.Next() {
		var b []byte
		r2.Scan(&b)
		fmt.Println(string(b))
	}
	var name Name
	fmt.Println(st.QueryRow(0).Scan(&name), name, st.Close())

	// Scan's conversions.
	var vals [4]interface{}
	fmt.Println(db.QueryRow("select 1, 'two', x'ff', null").Scan(&vals[0], &vals[1], &vals[2], &vals[3]))
	fmt.Printf("%T %T %T %T\n", vals[0], vals[1], vals[2], vals[3])
	var i8 int8
	var u8 uint8
	var ok bool
	var blob Blob
	var nb []byte
	fmt.Println(db.QueryRow("select '12', '1', x'41', null").Scan(&i8, &ok, &blob, &nb), i8, ok, string(blob), nb == nil)
	var ni sql.NullInt64
	var nf sql.NullFloat64
	var nbool sql.NullBool
	var n32 sql.NullInt32
	fmt.Println(db.QueryRow("select null, 2.5, 0, 40").Scan(&ni, &nf, &nbool, &n32), ni, nf, nbool, n32)
	var x int
	var f struct{}
	var np *int
	var raw sql.RawBytes
	for _, q := range []struct {
		query string
		dest  []interface{}
	}{
		{"select -3", []interface{}{&u8}},
		{"select 300", []interface{}{&i8}},
		{"select 'abc'", []interface{}{&x}},
		{"select 1, 2", []interface{}{&x}},
		{"select 1", []interface{}{x}},
		{"select 1", []interface{}{np}},
		{"select 1", []interface{}{&f}},
		{"select null", []interface{}{&x}},
		{"select 'r'", []interface{}{&raw}},
	} {
		fmt.Println(db.QueryRow(q.query).Scan(q.dest...))
	}
	var up Upper
	fmt.Println(db.QueryRow("select ?", Upper{"v"}).Scan(&up), up.s)
	fmt.Println(db.QueryRow("select 5").Scan(&up))
	var ns sql.NullString
	fmt.Println(ns.Scan(7), ns, ns.Scan(nil), ns)
	nv, _ := sql.NullInt64{Int64: 4, Valid: true}.Value()
	fmt.Println(nv)

	_, err = sql.Open("nodrv", "")
	fmt.Println(err)
	fmt.Println(db.Stats().OpenConnections > 0, db.Close(), db.Ping())
	_, err = db.Exec("select 1")
	fmt.Println(err)
}
