# Figures of the benchmarks' runs, sourced by their run.sh: each reads numbers separated by blanks
# or line ends on its standard input.

# The median.
median() { tr ' ' '\n' | grep -v '^$' | sort -g | awk '{a[NR]=$1} END {print (NR % 2) ? a[(NR+1)/2] : (a[NR/2] + a[NR/2+1]) / 2}'; }
# "lowest-highest", each with DECIMALS decimals.
range() {
  tr ' ' '\n' | grep -v '^$' | sort -g |
    awk -v d="$1" 'NR == 1 {low = $1} {high = $1} END {printf "%." d "f-%." d "f", low, high}'
}
