// style.css: the screens' look. The colours are the text screen's (VGA
// values), each pair of text and background at least 4.5 : 1 in contrast:
// yellow (#ffff55), white and light cyan (#55ffff) on blue (#0000aa), light
// grey (#aaaaaa), light green (#55ff55) and light cyan on black.
#pragma once

namespace rectool::site {

inline constexpr const char* kStyle = R"CSS(:root{color-scheme:dark}
html{background:#000;color:#aaaaaa;font-family:"DejaVu Sans Mono","Liberation Mono",monospace;font-size:16px;line-height:1.4}
body{margin:0;padding:0.5rem}
main{max-width:80ch;margin:0 auto;overflow-wrap:anywhere}
h1,h2{color:#55ff55;font-size:1.1rem;margin:0.6rem 0}
a{color:#55ffff}
a:focus,input:focus,select:focus,button:focus{outline:3px solid #ffff55;outline-offset:2px}
nav ul{list-style:none;padding:0;display:flex;flex-wrap:wrap;gap:0 2ch}
.frame{background:#0000aa;color:#ffff55;padding:0.5rem 1ch}
.frame a{color:#ffffff}
.frame h1,.frame h2{color:#ffffff}
dl#card{display:grid;grid-template-columns:max-content 1fr;gap:0.2rem 2ch;margin:0}
dl#card dt{color:#55ffff}
dl#card dd{margin:0;color:#ffff55;min-width:0}
table{border-collapse:collapse;width:100%}
th,td{text-align:left;padding:0 1ch 0 0;vertical-align:top}
th{color:#55ffff;border-bottom:1px solid #55ffff}
.frame th{color:#ffffff;border-color:#ffffff}
td.n{text-align:right}
form#find{display:grid;grid-template-columns:max-content minmax(0,1fr);gap:0.3rem 1ch;max-width:60ch}
label{color:#aaaaaa}
input,select,button{font:inherit;font-size:1rem;background:#000;color:#ffffff;border:1px solid #aaaaaa;min-width:0}
button{grid-column:2;justify-self:start;padding:0.1rem 2ch;background:#0000aa;color:#ffffff}
#problem{color:#ff5555}
.registration p{color:#55ff55}
.registration pre{white-space:pre-wrap;font:inherit;color:#aaaaaa}
.hidden{position:absolute;width:1px;height:1px;overflow:hidden;clip:rect(0 0 0 0)}
@media (min-width:800px){main.screen{width:80ch;border:4px double #ffff55}}
@media (max-width:799px){dl#card{grid-template-columns:1fr}dl#card dd{margin-bottom:0.4rem}
 table#listing thead{position:absolute;width:1px;height:1px;overflow:hidden;clip:rect(0 0 0 0)}
 table#listing,table#listing tbody,table#listing tr,table#listing td{display:block;width:auto}
 table#listing tr{border-bottom:1px solid #ffff55;padding:0.2rem 0}
 table#listing td:empty{display:none}
 form#find{grid-template-columns:1fr}button{grid-column:1}}
)CSS";

}  // namespace rectool::site
