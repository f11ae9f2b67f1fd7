#!/usr/bin/env bash
# The site's search answers as eqls-rec find does: for each query, the same
# identifiers in the same order, and a value find refuses is refused. The
# site's find.js runs in node on its data files, as index.html runs it.
source "$(dirname "$0")/lib.sh"

command -v node >/dev/null || exit 77
here=$(cd "$(dirname "$0")" && pwd)
cd "$E2E_DATA" || exit 1

# The sample, and a small directory of names alike but for case and
# accents, stars and marks, so that the order among equal names counts.
cat >small.csv <<'CSV'
idno,name,age,male_mark,female_mark,height,weight,state,city,occupation,race,readme1,readme2
980001,José García,30,X,,170,70,España,Málaga,Teacher,Latino,Likes *stars* and pen friends.,
980002,JOSE GARCIA,25,,X,160,55,Spain,Malaga,teacher,Latina,,Writes to pen friends.
980003,jose garcia,41,X,X,,80,SPAIN,Málaga,Teacher,,Plays chess at weekends.,
980004,Ærö Ödegård,19,,,181,,Norway,Oslo,Student,Nordic,Skis in winter.,
980005,Zoë Ångström,35,,X,165,60,Sweden,Göteborg,Student,Nordic,,Sings in a choir at weekends.
980006,A-Ha,99,X,,,,,Oslo,*,Nordic,,
CSV

for source in "$here/../../sample/profiles.csv" small.csv; do
    rm -rf pair web
    "$EQLS_REC" build "$source" --year 98 --out pair 2>/dev/null || e2e_fail "build $source"
    "$EQLS_REC" site pair 98 --out web || e2e_fail "site of $source"
    queries=(
        "name=garcia" "name=GARCÍA" "name=jo*ga" "name=*" "name=ae" "name=o"
        "age=25-35" "age=-30" "age=40-" "age=30" "age=99"
        "height=160-170&weight=-60" "sex=female" "sex=male&sex=female" "sex=Male&age=20-"
        "dir=student" "dir=STUDENT" "dir=Oslo" "dir=malaga" "dir=Málaga"
        "state=spain" "state=españa" "state=united*" "state=*a*&sex=female&age=20-40"
        "city=malaga" "city=oslo&city=lima" "city=*o*" "city=" "occupation=*"
        "race=nordic" "race=latin*" "about=pen friends" "about=weekends" "about=*stars*"
        "about=pen*friends" "city=Oslo&age=25-35"
        "name=a&about=e&height=150-" "state=x&state=y&state=switzerland"
        "age=abc" "age=35-25" "age=-" "sex=other" "name=€"
    )
    node "$here/site_find.js" web "${queries[@]}" >got || e2e_fail "find.js on $source"
    : >want
    for q in "${queries[@]}"; do
        args=()
        IFS='&' read -ra pairs <<<"$q"
        for p in "${pairs[@]}"; do
            value=${p#*=}
            # An empty field of the form asks nothing.
            [ -n "$value" ] && args+=("--${p%%=*}" "$value")
        done
        status=0
        out=$("$EQLS_REC" find --csv pair 98 "${args[@]}" 2>/dev/null) || status=$?
        if [ "$status" = 2 ]; then
            echo "refused" >>want
        else
            tail -n +2 <<<"$out" | cut -d, -f1 | paste -sd' ' >>want
        fi
    done
    sed -i 's/^refused: .*/refused/' got
    paste -d'|' want got | awk -F'|' -v src="$source" '$1 != $2 { bad = 1 }
        END { exit bad }' || {
        paste -d'\n' <(printf '%s\n' "${queries[@]}") want got >&2
        e2e_fail "find.js and eqls-rec find differ on $source (query, find, find.js)"
    }
done
echo "ok"
