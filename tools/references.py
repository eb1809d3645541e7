"""The references the drill material is chosen by and checked against.

Shared by gen_data.py and check_data.py:

* `Corpus`: word counts, for how common a character or word is: those of
  the dictionary that ships with Debian's python3-jieba (`read_jieba`) and
  the word weights of rime's essay.txt, converted with t2s (`read_essay`);
  `Ranking` ranks by both at once;
* `t2s`: OpenCC's traditional-to-simplified conversion, which must leave
  every item as it is;
* the input methods a learner types the items with, each answering "which
  candidates does this code give, in order": the rime Wubi 86 table
  (`RimeIme`), ibus-table's wubi-jidian86 in its default and in its
  simplified-only mode (`IbusIme`, ordered by ibus-table's own code), and
  fcitx5's Wubi 86 table (`FcitxIme`: a running fcitx5, or the table's
  order as libime_tabledict dumps it).

Standard library only, besides the Debian packages named.
"""
import bisect
import collections
import os
import re
import shutil
import subprocess
import sys
import tempfile

JIEBA_DICT = "/usr/lib/python3/dist-packages/jieba/dict.txt"
IBUS_ENGINE = "/usr/share/ibus-table/engine"
IBUS_JIDIAN = "/usr/share/ibus-table/tables/wubi-jidian86.db"
FCITX_WBX = "/usr/share/libime/wbx.main.dict"
ESSAY = "/usr/share/rime-data/essay.txt"

# Words of the corpus counted as "words" for the frequency targets: two to
# four CJK characters.
WORD_LENGTHS = range(2, 5)


_HANZI = re.compile("[\u4e00-\u9fff]+")


def is_hanzi(text):
    """Only characters of the CJK Unified Ideographs block (U+4E00..U+9FFF)."""
    return _HANZI.fullmatch(text) is not None


class Corpus:
    """Word counts of a body of text: `words` maps a word to its count.

    A word's frequency is its count; a character's frequency is the number
    of times it occurs in the counted text: the sum, over the words holding
    it, of the word's count times the times it occurs in the word.
    """

    def __init__(self, words, name):
        self.name = name
        self.words = words
        self._words_ranked = self._chars_ranked = None
        self._word_rank = self._char_rank = None
        self.chars = collections.Counter()
        for w, n in self.words.items():
            for ch in w:
                self.chars[ch] += n

    def word_count(self, word):
        return self.words.get(word, 0)

    def char_count(self, ch):
        return self.chars.get(ch, 0)

    def _ranked_words(self):
        if self._words_ranked is None:
            words = [w for w in self.words if len(w) in WORD_LENGTHS and is_hanzi(w)]
            words.sort(key=lambda w: (-self.words[w], w))
            self._words_ranked = words
            self._word_rank = {w: i for i, w in enumerate(words, 1)}
        return self._words_ranked

    def _ranked_chars(self):
        if self._chars_ranked is None:
            chars = [c for c in self.chars if is_hanzi(c)]
            chars.sort(key=lambda c: (-self.chars[c], c))
            self._chars_ranked = chars
            self._char_rank = {c: i for i, c in enumerate(chars, 1)}
        return self._chars_ranked

    def top_words(self, n):
        """The n most frequent words of two to four CJK characters."""
        return self._ranked_words()[:n]

    def top_chars(self, n):
        return self._ranked_chars()[:n]

    def rank(self, text):
        """A character's place among the corpus' characters, or a word's
        among its words of two to four characters, 1 for the most frequent;
        past the last place for what the list does not hold."""
        if len(text) == 1:
            ranked = self._ranked_chars()
            return self._char_rank.get(text, len(ranked) + 1)
        ranked = self._ranked_words()
        return self._word_rank.get(text, len(ranked) + 1)


def read_jieba(path=JIEBA_DICT):
    """The counts of jieba's dictionary (`word count tag` lines), which
    were taken from mainland news and reference text."""
    words = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            parts = line.split()
            if len(parts) >= 2:
                words[parts[0]] = max(words.get(parts[0], 0), int(parts[1]))
    return Corpus(words, "jieba")


def read_essay(path=ESSAY):
    """The word weights of rime's essay.txt (`word<TAB>weight` lines), which
    were counted on web and forum text written in traditional characters,
    converted with OpenCC's t2s; words that meet in one simplified form add
    up their weights."""
    with open(path, encoding="utf-8") as f:
        rows = [line.rstrip("\n").split("\t") for line in f]
    rows = [r for r in rows if len(r) >= 2 and r[1].isdigit()]
    words = collections.Counter()
    for (_, n), simple in zip(rows, t2s(r[0] for r in rows)):
        words[simple] += int(n)
    return Corpus(dict(words), "essay")


class Ranking:
    """How common a character or word is by several corpora at once: by the
    worse of its ranks in them, so that no corpus's own bias (news and
    reference text in one, web forums in the other) puts an item high by
    itself.  Ties go to the better rank."""

    def __init__(self, corpora):
        self.corpora = corpora

    def ranks(self, text):
        return [c.rank(text) for c in self.corpora]

    def key(self, text):
        r = self.ranks(text)
        return (max(r), min(r))


def t2s(texts):
    """The texts as OpenCC's t2s conversion writes them (one call of the
    opencc tool for all of them)."""
    texts = list(texts)
    assert all("\n" not in t for t in texts)
    out = subprocess.run(["opencc", "-c", "t2s"], input="\n".join(texts) + "\n",
                         capture_output=True, text=True, check=True).stdout
    lines = out.split("\n")[:len(texts)]
    assert len(lines) == len(texts), "opencc returned %d lines for %d" % (len(lines), len(texts))
    return lines


class Ime:
    """An input method's candidate lists: `candidates(code)` is what typing
    `code` (lower case) offers, first candidate first.

    `judges_level`: a common character's level is the length of the
    shortest code that gives it first in the tables that judge it (rime's
    and ibus-table's); the others must then give it first with that code."""
    name = ""
    judges_level = True

    def candidates(self, code):
        raise NotImplementedError

    def prefetch(self, codes):
        """Asks for many codes at once where that is faster."""

    def is_first(self, text, code):
        cands = self.candidates(code.lower())
        return bool(cands) and cands[0] == text

    def offers(self, text, code):
        return text in self.candidates(code.lower())


class RimeIme(Ime):
    """The rime table (sort: by_weight): a code's entries, highest weight
    first.  Entries of equal weight have no order a learner can rely on, so
    a text is first only when its weight there is strictly the highest."""
    name = "rime wubi86"

    def __init__(self, table):
        self.t = table

    def candidates(self, code):
        entries = sorted(self.t.by_code.get(code, []), key=lambda e: -e[1])
        return [t for t, _, _ in entries]

    def is_first(self, text, code):
        return self.t.is_first(text, code.lower())


def _import_ibus_table(scratch):
    """ibus-table's own modules.  Their import sets up ibus-table's user
    directories; those go into `scratch`, not the user's home."""
    saved = {k: os.environ.get(k) for k in ("IBUS_TABLE_DATA_HOME", "IBUS_TABLE_CACHE_HOME")}
    os.environ.update(dict.fromkeys(saved, scratch))
    if IBUS_ENGINE not in sys.path:
        sys.path.insert(0, IBUS_ENGINE)
    try:
        import chinese_variants  # noqa: E402
        import tabsqlitedb  # noqa: E402
    finally:
        for k, v in saved.items():
            if v is None:
                os.environ.pop(k, None)
            else:
                os.environ[k] = v
    return tabsqlitedb, chinese_variants


class IbusIme(Ime):
    """ibus-table on wubi-jidian86.db, as a learner with a fresh user
    database meets it.

    The candidates of a code are built as ibus-table's select_words builds
    them: the table's phrases, in the simplified-only mode (0) only those
    chinese_variants.detect_chinese_category marks as simplified, then
    ordered by its best_candidates.  Its candidates for a typed code put the
    phrases of exactly that code ahead of the longer codes the automatic
    wildcard adds, so the first candidate of a code is the first of that
    code's own phrases when it has any, else the first of the longer codes'
    phrases.  The phrases are read once into memory instead of through
    select_words' SQL LIKE, which without an index on the table takes a
    twentieth of a second a code.  The default mode is the table's own
    (language_filter cm2: all characters, simplified first).
    """

    DEFAULT, SIMPLIFIED = 2, 0

    def __init__(self, mode=None, path=IBUS_JIDIAN, shared=None):
        if shared is None:
            with tempfile.TemporaryDirectory() as scratch:
                tabsqlitedb, variants = _import_ibus_table(scratch)
                copy = os.path.join(scratch, os.path.basename(path))
                shutil.copy(path, copy)
                db = tabsqlitedb.TabSqliteDb(filename=copy, unit_test=True)
                rows = db.db.execute(
                    "SELECT tabkeys, phrase, freq, user_freq FROM main.phrases").fetchall()
                db.db.close()
            by_code = collections.defaultdict(list)
            for r in rows:
                by_code[r[0]].append(r)
            shared = (db, variants, by_code, sorted(by_code),
                      os.path.basename(path).replace(".db", ""))
        self.shared = shared
        self.db, self.variants, self.by_code, self.codes, table = shared
        if mode is None:
            mode = self.db.get_chinese_mode()
        self.mode = mode
        self.name = "ibus %s (%s)" % (
            table, "simplified only" if mode == self.SIMPLIFIED else "default mode")
        self.cache = {}

    def with_mode(self, mode):
        return IbusIme(mode, shared=self.shared)

    def filtered(self, rows):
        if self.mode == self.SIMPLIFIED:
            return [r for r in rows if 1 & self.variants.detect_chinese_category(r[1])]
        return rows

    def candidates(self, code):
        if code in self.cache:
            return self.cache[code]
        rows = self.filtered(self.by_code.get(code, []))
        if not rows:
            # No phrase of exactly this code: the automatic wildcard's
            # longer codes are all there is.
            i = bisect.bisect_left(self.codes, code)
            longer = []
            while i < len(self.codes) and self.codes[i].startswith(code):
                longer += self.by_code[self.codes[i]]
                i += 1
            rows = self.filtered(longer)
        merged = {}
        for r in rows:
            key = (r[0], r[1])
            old = merged.get(key)
            merged[key] = r if old is None else key + (max(r[2], old[2]), max(r[3], old[3]))
        best = self.db.best_candidates(typed_tabkeys=code, candidates=merged.values(),
                                       chinese_mode=self.mode)
        out = [r[1] for r in best]
        self.cache[code] = out
        return out


class FcitxIme(Ime):
    """fcitx5's Wubi 86 table (wbx).

    live: the candidates a real fcitx5 shows for the code, asked through
    fcitx5_probe.py (a private fcitx5 for a new user: no typing history).
    For codes of three and four letters fcitx5 orders the candidates by its
    language model (OrderPolicy=Freq), so only a running fcitx5 tells the
    order; `prefetch` asks many codes at once over several fcitx5 processes.

    Not live: the phrases of the code in the table's own order, as
    libime_tabledict dumps it.  That is fcitx5's order for codes of up to two
    letters (NoSortInputLength=2) and a stand-in for longer ones, used by the
    checker's own test, which must run in seconds."""

    judges_level = False
    PROBE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "fcitx5_probe.py")
    SHARDS = 4

    def __init__(self, live=True, path=FCITX_WBX):
        self.live = live
        self.name = "fcitx5 wbx" if live else "fcitx5 wbx (table order)"
        self.cache = {}
        self.session = None
        if live:
            return
        with tempfile.TemporaryDirectory() as scratch:
            dump = os.path.join(scratch, "wbx.txt")
            subprocess.run(["libime_tabledict", "-d", path, dump], check=True,
                           capture_output=True)
            with open(dump, encoding="utf-8") as f:
                lines = f.read().split("\n")
        data = lines.index("[Data]")
        for line in lines[data + 1:]:
            code, _, text = line.partition(" ")
            if text and code.isalpha():
                self.cache.setdefault(code, []).append(text)

    @staticmethod
    def _parse(line):
        code, shown, committed = (line.rstrip("\n").split("\t") + ["", ""])[:3]
        # A code with one candidate commits it at its fourth letter.
        return code, shown.split() or committed.split()

    def _start(self):
        p = subprocess.Popen(["/usr/bin/python3", self.PROBE], stdin=subprocess.PIPE,
                             stdout=subprocess.PIPE, text=True)
        if p.stdout.readline() != "ready\n":
            raise RuntimeError("fcitx5_probe.py did not start")
        return p

    def prefetch(self, codes):
        codes = sorted({c.lower() for c in codes} - set(self.cache))
        if not self.live or not codes:
            return
        shards = [codes[i::self.SHARDS] for i in range(self.SHARDS) if codes[i::self.SHARDS]]
        procs = [self._start() for _ in shards]
        for p, shard in zip(procs, shards):
            p.stdin.write("".join(c + "\n" for c in shard))
            p.stdin.close()
        for p in procs:
            for line in p.stdout:
                code, cands = self._parse(line)
                self.cache[code] = cands
            if p.wait() != 0:
                raise RuntimeError("fcitx5_probe.py failed")

    def candidates(self, code):
        if code not in self.cache:
            if not self.live:
                return []
            if self.session is None:
                self.session = self._start()
            self.session.stdin.write(code + "\n")
            self.session.stdin.flush()
            got, cands = self._parse(self.session.stdout.readline())
            assert got == code, (got, code)
            self.cache[code] = cands
        return self.cache[code]


def available():
    """Which references are installed: {name: bool}."""
    return {
        "jieba": os.path.exists(JIEBA_DICT),
        "essay": os.path.exists(ESSAY),
        "opencc": shutil.which("opencc") is not None,
        "ibus": os.path.exists(IBUS_JIDIAN) and os.path.isdir(IBUS_ENGINE),
        "fcitx": os.path.exists(FCITX_WBX) and shutil.which("libime_tabledict") is not None,
        "fcitx5": all(shutil.which(t) for t in ("fcitx5", "dbus-daemon"))
        and os.path.exists("/usr/share/fcitx5/inputmethod/wbx.conf")
        and subprocess.run(["/usr/bin/python3", "-c", "from gi.repository import Gio"],
                           capture_output=True).returncode == 0,
    }


def input_methods(table):
    """The input methods the material is made for: rime's table, ibus-table
    in both modes, fcitx5 in the table's order and as it runs (last, since
    asking it is the slowest)."""
    ibus = IbusIme()
    return [RimeIme(table), ibus, ibus.with_mode(IbusIme.SIMPLIFIED), FcitxIme(live=False),
            FcitxIme(live=True)]
