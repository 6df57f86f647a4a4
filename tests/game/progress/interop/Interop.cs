// Drives the .NET binary formatter for the save-file interop tests and benchmark.
//   write DIR CASE...  writes DIR/CASE.mono.bin and DIR/CASE.mono.txt (the tree's dump) per case
//   dump FILE...       reads each file and prints "== FILE" then its tree's dump, or "!! error"
//   bench N            serializes and deserializes the default tree N times each; prints ns/op
// The cases and the dump format must match tests/game/progress/InteropTrees.cpp line for line.
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

static class Cases {
  public static GameData Make(string name) {
    GameData g = new GameData();
    switch (name) {
      case "default": break;
      case "progress":
        g.m_PlayerData.PlayerCoins = 123456;
        g.m_CharacterData.CurrentCharacter = 3;
        g.CurrentEpisode = 0;
        g.CurrentLevel = 7;
        g.m_WeaponData.CurrentLightWeapon = 1;
        g.m_WeaponData.CurrentHeavyWeapon = 2;
        g.m_WeaponData.CurrentRangedWeapon = -1;
        for (int i = 0; i < 5; i++) g.m_EpisodeData[0].m_LevelData[i].Unlock = true;
        break;
      case "unlocks":
        g.m_PlayerData.PlayerCoins = int.MaxValue;
        foreach (LevelData l in g.m_EpisodeData[0].m_LevelData) l.Unlock = true;
        foreach (WeaponCategoriesData c in g.m_WeaponData.m_Weapons)
          foreach (WeaponSelectionData w in c.Weapon) w.unlock = true;
        break;
      case "empty": {
        g.m_CharacterData = null;
        g.m_EpisodeData[0].m_LevelData[1].LevelSceneName = null;
        g.m_EpisodeData[0].m_LevelData[2].LevelSceneName = "";
        g.m_WeaponData.m_Weapons[1].Weapon[2].Name = null;
        g.m_WeaponData.m_Weapons[0].Weapon[4] = null;
        EpisodeData first = g.m_EpisodeData[0];
        g.m_EpisodeData = new EpisodeData[3];
        g.m_EpisodeData[0] = first;
        g.m_EpisodeData[2] = new EpisodeData(0, false);
        break;
      }
      case "nullrun": {
        EpisodeData e = new EpisodeData(300, true);
        for (int i = 0; i < 40; i++) e.m_LevelData[i] = new LevelData("L" + (i + 1), i < 3);
        g.m_EpisodeData[0] = e;
        break;
      }
      case "longstring":
        g.m_EpisodeData[0].m_LevelData[0].LevelSceneName = new string('x', 200);
        g.m_EpisodeData[0].m_LevelData[1].LevelSceneName = new string('y', 20000);
        break;
      case "nonascii": {
        g.m_EpisodeData[0].m_LevelData[0].LevelSceneName = "Station \u00c4";
        g.m_EpisodeData[0].m_LevelData[1].LevelSceneName = "\u75c5\u68df 3";
        g.m_EpisodeData[0].m_LevelData[2].LevelSceneName = "\U0001F3E5 Notaufnahme";
        string scalpel = "Skalpell \u00df";
        foreach (WeaponSelectionData w in g.m_WeaponData.m_Weapons[1].Weapon) w.Name = scalpel;
        break;
      }
      default: throw new ArgumentException("unknown case " + name);
    }
    return g;
  }
}

// One line per value, in declaration order; strings carry the number of their object in order
// of first appearance, so sharing is visible.
class Dumper {
  readonly StringBuilder text = new StringBuilder();
  readonly List<string> strings = new List<string>();

  public static string Dump(GameData g) {
    Dumper d = new Dumper();
    d.Game("", g);
    return d.text.ToString();
  }

  static string Path(string prefix, string name) { return prefix.Length == 0 ? name : prefix + "." + name; }
  void Line(string path, string value) { text.Append(path).Append('=').Append(value).Append('\n'); }
  void Int(string p, string n, int v) { Line(Path(p, n), v.ToString()); }
  void Bool(string p, string n, bool v) { Line(Path(p, n), v ? "true" : "false"); }

  void Str(string p, string n, string s) {
    if (s == null) { Line(Path(p, n), "null"); return; }
    int id = strings.FindIndex(x => Object.ReferenceEquals(x, s));
    if (id < 0) { strings.Add(s); id = strings.Count - 1; }
    StringBuilder e = new StringBuilder();
    foreach (byte b in Encoding.UTF8.GetBytes(s)) {
      if (b >= 0x20 && b < 0x7f && b != '"' && b != '%' && b != '\\') e.Append((char)b);
      else e.Append('%').Append(b.ToString("X2"));
    }
    Line(Path(p, n), "s" + id + ":\"" + e + "\"");
  }

  bool Null(string path, object o) {
    if (o != null) return false;
    Line(path, "null");
    return true;
  }

  bool Array(string path, Array a) {
    if (Null(path, a)) return false;
    Line(path, "[" + a.Length + "]");
    return true;
  }

  void Game(string p, GameData g) {
    if (Null(p.Length == 0 ? "root" : p, g)) return;
    string q = Path(p, "m_PlayerData");
    if (!Null(q, g.m_PlayerData)) Int(q, "PlayerCoins", g.m_PlayerData.PlayerCoins);
    q = Path(p, "m_CharacterData");
    if (!Null(q, g.m_CharacterData)) Int(q, "CurrentCharacter", g.m_CharacterData.CurrentCharacter);
    Weapons(Path(p, "m_WeaponData"), g.m_WeaponData);
    Int(p, "CurrentEpisode", g.CurrentEpisode);
    Int(p, "CurrentLevel", g.CurrentLevel);
    q = Path(p, "m_EpisodeData");
    if (Array(q, g.m_EpisodeData))
      for (int i = 0; i < g.m_EpisodeData.Length; i++) Episode(q + "[" + i + "]", g.m_EpisodeData[i]);
  }

  void Weapons(string p, WeaponData w) {
    if (Null(p, w)) return;
    Int(p, "CurrentLightWeapon", w.CurrentLightWeapon);
    Int(p, "CurrentHeavyWeapon", w.CurrentHeavyWeapon);
    Int(p, "CurrentRangedWeapon", w.CurrentRangedWeapon);
    string q = Path(p, "m_Weapons");
    if (!Array(q, w.m_Weapons)) return;
    for (int c = 0; c < w.m_Weapons.Length; c++) {
      string cp = q + "[" + c + "]";
      WeaponCategoriesData category = w.m_Weapons[c];
      if (Null(cp, category)) continue;
      string wp = Path(cp, "Weapon");
      if (!Array(wp, category.Weapon)) continue;
      for (int i = 0; i < category.Weapon.Length; i++) {
        string ep = wp + "[" + i + "]";
        WeaponSelectionData s = category.Weapon[i];
        if (Null(ep, s)) continue;
        Str(ep, "Name", s.Name);
        Bool(ep, "unlock", s.unlock);
      }
    }
  }

  void Episode(string p, EpisodeData e) {
    if (Null(p, e)) return;
    Int(p, "EpisodeTotalLevel", e.EpisodeTotalLevel);
    Bool(p, "Unlock", e.Unlock);
    string q = Path(p, "m_LevelData");
    if (!Array(q, e.m_LevelData)) return;
    for (int i = 0; i < e.m_LevelData.Length; i++) {
      string lp = q + "[" + i + "]";
      LevelData l = e.m_LevelData[i];
      if (Null(lp, l)) continue;
      Str(lp, "LevelSceneName", l.LevelSceneName);
      Bool(lp, "Unlock", l.Unlock);
    }
  }
}

static class Program {
  static readonly UTF8Encoding Utf8 = new UTF8Encoding(false);

  static int Main(string[] args) {
    if (args.Length < 1) return Usage();
    BinaryFormatter formatter = new BinaryFormatter();
    switch (args[0]) {
      case "write":
        for (int i = 2; i < args.Length; i++) {
          GameData g = Cases.Make(args[i]);
          string stem = System.IO.Path.Combine(args[1], args[i] + ".mono");
          using (FileStream s = File.Create(stem + ".bin")) formatter.Serialize(s, g);
          File.WriteAllText(stem + ".txt", Dumper.Dump(g), Utf8);
        }
        return 0;
      case "dump":
        for (int i = 1; i < args.Length; i++) {
          Console.Out.Write("== " + args[i] + "\n");
          try {
            object root;
            using (FileStream s = File.OpenRead(args[i])) root = formatter.Deserialize(s);
            GameData g = root as GameData;
            Console.Out.Write(g == null ? "!! root is not a GameData\n" : Dumper.Dump(g));
          } catch (Exception e) {
            Console.Out.Write("!! " + e.GetType().Name + ": " + e.Message.Replace('\n', ' ') + "\n");
          }
        }
        return 0;
      case "bench":
        return Bench(formatter, args.Length > 1 ? int.Parse(args[1]) : 20000);
      default:
        return Usage();
    }
  }

  static int Bench(BinaryFormatter formatter, int count) {
    GameData tree = new GameData();
    MemoryStream stream = new MemoryStream();
    for (int i = 0; i < count / 10 + 100; i++) { stream.SetLength(0); formatter.Serialize(stream, tree); }
    Stopwatch watch = Stopwatch.StartNew();
    for (int i = 0; i < count; i++) { stream.SetLength(0); formatter.Serialize(stream, tree); }
    double writeNs = watch.Elapsed.TotalMilliseconds * 1e6 / count;
    byte[] bytes = stream.ToArray();
    object sink = null;
    for (int i = 0; i < count / 10 + 100; i++) sink = formatter.Deserialize(new MemoryStream(bytes));
    watch.Restart();
    for (int i = 0; i < count; i++) sink = formatter.Deserialize(new MemoryStream(bytes));
    double readNs = watch.Elapsed.TotalMilliseconds * 1e6 / count;
    if (!(sink is GameData)) return 1;
    Console.Out.Write("write_ns " + writeNs.ToString("F1", System.Globalization.CultureInfo.InvariantCulture) + "\n");
    Console.Out.Write("read_ns " + readNs.ToString("F1", System.Globalization.CultureInfo.InvariantCulture) + "\n");
    Console.Out.Write("bytes " + bytes.Length + "\n");
    return 0;
  }

  static int Usage() {
    Console.Error.WriteLine("usage: interop.exe write DIR CASE... | dump FILE... | bench N");
    return 2;
  }
}
