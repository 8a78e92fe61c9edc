/**
 * `compute`, remembering its last answer. A page's figures come from the state
 * alone, and every visit to the page mounts it anew: remembered here, they are
 * worked out once per state instead of once per visit. Arguments are compared
 * by identity, which is enough because a state is never changed in place (a
 * loaded one's long lists are frozen a moment after it is shown, but nothing
 * changes them meanwhile): the same state object always gives the same figures.
 */
export function rememberLast<A extends readonly unknown[], R>(compute: (...args: A) => R): (...args: A) => R {
  let last: { args: A; result: R } | undefined;
  return (...args: A) => {
    if (last && last.args.length === args.length && last.args.every((arg, i) => Object.is(arg, args[i]))) return last.result;
    last = { args, result: compute(...args) };
    return last.result;
  };
}
