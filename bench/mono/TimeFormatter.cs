// Times the .NET runtime's own BinaryFormatter (under Mono) on save files, in memory, so that the
// game's codec can be set beside it: bench/SaveBench.cpp writes the same records and times them.
//
//   mcs -out:timeformatter.exe bench/mono/TimeFormatter.cs ../shared/nrbf-peer/Records.cs
//   mono timeformatter.exe NAME=FILE...
//
// For each file: decode (Deserialize from a MemoryStream), encode (Serialize the decoded record
// into one) and both, each the median over rounds of many iterations, in microseconds.
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;

// The game names its own library for the record classes; they are this program's.
sealed class RecordBinder : SerializationBinder {
    public override Type BindToType(string assemblyName, string typeName) {
        if (typeName == "PlayerData") return typeof(PlayerData);
        if (typeName == "HistoryData") return typeof(HistoryData);
        if (typeName == "PersistentData") return typeof(PersistentData);
        return Type.GetType(typeName + ", " + assemblyName);
    }
}

static class TimeFormatter {
    const int Rounds = 15;

    static object Decode(byte[] bytes) {
        var bf = new BinaryFormatter();
        bf.Binder = new RecordBinder();
        using (var ms = new MemoryStream(bytes)) return bf.Deserialize(ms);
    }

    static long Encode(object record) {
        using (var ms = new MemoryStream()) {
            new BinaryFormatter().Serialize(ms, record);
            return ms.Length;
        }
    }

    // Microseconds per call: the median of the rounds, each long enough to time well.
    static double Median(Action once) {
        for (int k = 0; k < 50; ++k) once();  // warm up the JIT
        int n = 1;
        var sw = Stopwatch.StartNew();
        while (true) {
            sw.Restart();
            for (int k = 0; k < n; ++k) once();
            if (sw.Elapsed.TotalMilliseconds > 100) break;
            n *= 2;
        }
        var rounds = new List<double>();
        for (int r = 0; r < Rounds; ++r) {
            sw.Restart();
            for (int k = 0; k < n; ++k) once();
            rounds.Add(sw.Elapsed.TotalMilliseconds * 1000.0 / n);
        }
        rounds.Sort();
        return rounds[Rounds / 2];
    }

    static int Main(string[] args) {
        if (args.Length == 0) {
            Console.Error.WriteLine("usage: mono timeformatter.exe NAME=FILE...");
            return 2;
        }
        Console.WriteLine("{0,-14} {1,12} {2,12} {3,12}", "runtime", "decode us", "encode us", "both us");
        foreach (string arg in args) {
            int eq = arg.IndexOf('=');
            string name = eq > 0 ? arg.Substring(0, eq) : arg;
            byte[] bytes = File.ReadAllBytes(eq > 0 ? arg.Substring(eq + 1) : arg);
            object record = Decode(bytes);
            double decode = Median(() => Decode(bytes));
            double encode = Median(() => Encode(record));
            double both = Median(() => Encode(Decode(bytes)));
            Console.WriteLine("{0,-14} {1,12:F2} {2,12:F2} {3,12:F2}", name, decode, encode, both);
        }
        return 0;
    }
}
