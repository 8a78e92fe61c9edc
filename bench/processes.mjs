// Processes as /proc shows them: a process with all its descendants, and their proportional set
// size (PSS), which splits each shared page between the processes that map it, so a sum over a
// tree counts shared libraries once.
import { readdirSync, readFileSync } from 'node:fs';

/** pid -> { ppid, name } for every process that is still there. */
function processTable() {
  const table = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      // "pid (name) state ppid ...": the name may hold blanks and parentheses.
      const close = stat.lastIndexOf(')');
      const name = stat.slice(stat.indexOf('(') + 1, close);
      const ppid = Number(stat.slice(close + 2).split(' ')[1]);
      table.set(Number(entry), { ppid, name });
    } catch {
      // It ended while we looked.
    }
  }
  return table;
}

/** The process and all its descendants, with their names. */
export function processTree(root) {
  const table = processTable();
  const tree = [];
  const queue = [root];
  while (queue.length > 0) {
    const pid = queue.shift();
    const entry = table.get(pid);
    if (!entry) continue;
    tree.push({ pid, name: entry.name });
    for (const [child, { ppid }] of table) if (ppid === pid) queue.push(child);
  }
  return tree;
}

function pssKiB(pid) {
  try {
    const match = /^Pss:\s+(\d+) kB$/m.exec(readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8'));
    return match ? Number(match[1]) : 0;
  } catch {
    return 0;
  }
}

/** PSS summed over the tree of `root`, in MiB, with the names of the processes counted. */
export function treeMemory(root) {
  const tree = processTree(root);
  const kib = tree.reduce((sum, { pid }) => sum + pssKiB(pid), 0);
  return { mib: kib / 1024, names: tree.map(({ name }) => name) };
}

/** Processes whose environment holds `NAME=value`: the host and the web processes it started. */
export function processesWithEnvironment(assignment) {
  const marker = `\0${assignment}\0`;
  return readdirSync('/proc')
    .filter((entry) => /^\d+$/.test(entry))
    .filter((pid) => {
      try {
        return `\0${readFileSync(`/proc/${pid}/environ`, 'latin1')}`.includes(marker);
      } catch {
        return false;
      }
    })
    .map(Number);
}
