// Skinned models: each vertex moved by up to four bones of g_Bones, weighted, then textured and tinted.
float4x4 g_mWorldViewProj : WORLDVIEWPROJECTION;
float4 g_cColor = {1, 1, 1, 1};
float4x4 g_Bones[26];
texture g_Texture0;
sampler2D s0 = sampler_state { Texture = <g_Texture0>; MinFilter = Linear; MagFilter = Linear; };

struct VS_IN
{
    float3 pos : POSITION;
    float4 weights : BLENDWEIGHT;
    float4 indices : BLENDINDICES;
    float2 uv : TEXCOORD0;
};

struct VS_OUT
{
    float4 pos : POSITION;
    float2 uv : TEXCOORD0;
};

VS_OUT VS(VS_IN i)
{
    VS_OUT o;
    float4 p = float4(i.pos, 1);
    float3 skinned = 0;
    for (int k = 0; k < 4; ++k) {
        skinned += mul(p, g_Bones[(int)i.indices[k]]).xyz * i.weights[k];
    }
    o.pos = mul(float4(skinned, 1), g_mWorldViewProj);
    o.uv = i.uv;
    return o;
}

float4 PS(float2 uv : TEXCOORD0) : COLOR0
{
    return tex2D(s0, uv) * g_cColor;
}

technique Skinned
{
    pass P0
    {
        VertexShader = compile vs_2_0 VS();
        PixelShader = compile ps_2_0 PS();
    }
}
