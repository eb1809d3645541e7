/*
 * Keeps the key rhymes in one constant table and finds a rhyme by the key's text. The lookup hands
 * out a pointer into that table, so callers such as showKeyRhyme neither copy nor free it.
 */
#include "drills/engine/rhymes.h"

namespace qhjx {

const KeyRhyme KeyRhymes[25] = {
    {u'A', QStringLiteral("工戈草头右枢七。")},
    {u'B', QStringLiteral("子耳了也枢向上。")},
    {u'C', QStringLiteral("又巴马，丢矢矣。")},
    {u'D', QStringLiteral("大犬三羊古石厂，\n百有尤头套去大。")},
    {u'E', QStringLiteral("月衫乃用家衣底，\n爱头豹脚舟下取。")},
    {u'F', QStringLiteral("土士二干十寸雨，\n一二还有革字底。")},
    {u'G', QStringLiteral("王旁青头戋(兼)五一。")},
    {u'H', QStringLiteral("目具上止卜虎皮。")},
    {u'I', QStringLiteral("水旁兴头小倒立。")},
    {u'J', QStringLiteral("日早两竖与虫依。")},
    {u'K', QStringLiteral("口与川，字根稀。")},
    {u'L', QStringLiteral("田甲方框四车力，\n黑置取头再加皿。")},
    {u'M', QStringLiteral("山由贝下框骨头几。")},
    {u'N', QStringLiteral("\u5DF2半\u5DF3满不出\u5DF1。\n左框折尸心和羽。")},
    {u'O', QStringLiteral("火业头，四点米。")},
    {u'P', QStringLiteral("之字宝盖建道底，\n摘\u793B(示)\u8864(衣)。")},
    {u'Q', QStringLiteral("金勺缺点无尾鱼，\n犬旁留\u4E42儿三个夕，\n荒慌流底氏无七。")},
    {u'R', QStringLiteral("白手看头三二斤。")},
    {u'S', QStringLiteral("木丁西。")},
    {u'T', QStringLiteral("禾竹一撇双人立。\n反文条头共三一。")},
    {u'U', QStringLiteral("立辛两点六门疒(病)。")},
    {u'V', QStringLiteral("女刀九臼山朝西。")},
    {u'W', QStringLiteral("人和八，三四里。")},
    {u'X', QStringLiteral("慈母无心弓和匕，\n幼无力。")},
    {u'Y', QStringLiteral("言文方广在四一，\n高头一捺谁人去。")},
};

const QString* RhymeForKey(const QString& key)
{
    // This also guards front(), which must not be called on an empty text; without it "AB" would
    // match A.
    if (key.size() != 1)
        return nullptr;
    // The comparison is exact, so "a" runs through the whole table and gets null.
    for (const KeyRhyme& entry : KeyRhymes)
        if (key.front() == entry.key)
            return &entry.rhyme;
    return nullptr;
}

} // namespace qhjx
