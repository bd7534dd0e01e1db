#include "demo_script.h"

#include <string_view>

#include "common/shift_jis.h"

namespace kiv::demo {

namespace {

// One field a line. Message rows hold 11 full-width characters (rows 1 and 2) and 9 on the
// last row before a page wait, so every page breaks where the author meant it to; a page ends
// with a field of its own, "\n\c": wait for A, then clear.
constexpr std::string_view kScript = R"(*init
/fill
0
/bgm
theme
/pic
title
/delay
1200
/msg
ようこそ。ここは
Orvane Duvixの
デモシナリオです。\n
\c
Aボタン(ZかC)で
ページをめくります。
\n\c
ページの終わりでは
Ctrl+↓でセーブ、
Ctrl+↑でロード。\n
\c
//
*menu
/sel
森へ行く
forest
湖へ行く
lake
おわる
quit
*forest
/on
1
/pic
forest
/msg
木々のあいだを
風がぬけていく。
\n\c
足もとに、小さな
鍵が落ちていた。
\n\c
//
/go
crossroads
*lake
/on
2
/pic
lake
/msg
湖はしずかに
光っている。
\n\c
向こう岸に、
古い扉が見える。
\n\c
//
/go
crossroads
*crossroads
/pic
title
/if
1
hasKey
//
/msg
扉をあけるには
鍵がいりそうだ。
\n\c
//
/go
menu
*hasKey
/if
2
ending
//
/msg
鍵はある。でも
扉はどこだろう。
\n\c
//
/go
menu
*ending
/fill
1
/msg
湖のほとりで鍵を
使うと、古い扉が
しずかにひらいた。\n
\c
おしまい。
"ありがとう, またね。"
\n
//
/!
/delay
600
/exit
*quit
/!
/fill
3
/delay
600
/exit
)";

}  // namespace

std::string DemoScript() {
  std::string text;
  for (char c : kScript) {
    if (c == '\n') text += '\r';
    text += c;
  }
  return sjis::FromUtf8(text);
}

}  // namespace kiv::demo
